#!/usr/bin/env bash
# Installs what is missing, builds the terminal interpreter and the program
# runner, and starts tarn with the given arguments.  It may be started from
# any directory and stays there: the names given are the user's, so
#     bash ~/tarn/scripts/start.sh Learn.hs
# loads Learn.hs from the directory the user is in; the source tree is
# found from this script's own place.  Only tarn and tarn-run are built
# (they share the interpreter's core), with one line of progress (the
# compiler's output goes to a log, shown if the build fails); when they are
# up to date, tarn starts at once.  TARN_BUILD_DIR names the build tree
# (default: build in the source tree).
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$src/scripts/install-deps.sh"
dir=${TARN_BUILD_DIR:-$src/build}
mkdir -p "$dir"
log=$dir/start.log
: >"$log"

fail() {
  printf '\n%s failed; the end of %s:\n' "$1" "$log" >&2
  tail -n 40 "$log" >&2
  exit 1
}

if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "Configuring Tarn in $dir ..."
  cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release >>"$log" 2>&1 || fail "Configuring"
fi

# The build's percentage on one line, shown only when something is built.
progress() {
  local shown=0 line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking) ]]; then
      printf '\rBuilding tarn: %3s%%' "${BASH_REMATCH[1]}"
      shown=1
    fi
  done
  if [ "$shown" = 1 ]; then printf '\rBuilding tarn: done\n'; fi
}
cmake --build "$dir" --target tarn tarn-run -j"$(nproc)" 2>&1 | progress || fail "Building tarn"
exec "$dir/tarn" "$@"
