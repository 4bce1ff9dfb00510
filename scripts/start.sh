#!/usr/bin/env bash
# Installs what is missing, builds the terminal interpreter and starts it
# with the given arguments.  Only `tarn` is built, with one line of progress
# (the compiler's output goes to a log, shown if the build fails); when it
# is up to date, tarn starts at once.  TARN_BUILD_DIR names the build tree
# (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${TARN_BUILD_DIR:-build}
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
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >>"$log" 2>&1 || fail "Configuring"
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
cmake --build "$dir" --target tarn -j"$(nproc)" 2>&1 | progress || fail "Building tarn"
exec "$dir/tarn" "$@"
