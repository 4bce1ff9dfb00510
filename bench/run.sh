#!/usr/bin/env bash
# Runs the benchmark programs of bench/programs with tarn-run and reports,
# for each, the wall time (median of several runs), the reductions Tarn
# counts (from a run at the prompt with +s) and the reductions per second
# of evaluation (reductions over the wall time less the time to load the
# program and run an empty main).  When runghc is installed the same
# programs run under it too and the ratio of the two medians is printed.
#
#   bash bench/run.sh [build-dir] [runs]
#
# This is a measuring command, not a test: it prints figures and judges
# nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
tarn=$build/tarn
tarn_run=$build/tarn-run
if [ ! -x "$tarn" ] || [ ! -x "$tarn_run" ]; then
  echo "bench: build tarn and tarn-run first (cmake --build $build --target tarn tarn-run)" >&2
  exit 2
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
have_ghc=0
command -v runghc >/dev/null 2>&1 && have_ghc=1

# Median wall time in milliseconds of running a command $runs times; the
# command's output goes to a file so that printing costs the same each run.
median_ms() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >"$tmp/out" 2>&1 </dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
}

printf 'module Main where\nmain :: IO ()\nmain = return ()\n' >"$tmp/Empty.hs"
base=$(median_ms "$tarn_run" "$tmp/Empty.hs")

printf '%-12s %10s %12s %14s' program "tarn ms" reductions "reductions/s"
[ $have_ghc = 1 ] && printf ' %12s %8s' "runghc ms" ratio
printf '\n'
for program in "$here"/programs/*.hs; do
  name=$(basename "$program" .hs)
  wall=$(median_ms "$tarn_run" "$program")
  stats=$(printf ':set +s\nmain\n' | "$tarn" "$program" 2>&1 | grep -o '([0-9]* reductions\?' | tail -1 | tr -dc '0-9')
  rate=$(awk -v r="${stats:-0}" -v w="$wall" -v b="$base" \
    'BEGIN { t = (w - b) / 1000; if (t <= 0) t = 0.0001; printf "%.0f", r / t }')
  printf '%-12s %10s %12s %14s' "$name" "$wall" "${stats:-?}" "$rate"
  if [ $have_ghc = 1 ]; then
    ghc_wall=$(median_ms runghc "$program")
    ratio=$(awk -v a="$wall" -v b="$ghc_wall" 'BEGIN { printf "%.3f", a / b }')
    printf ' %12s %8s' "$ghc_wall" "$ratio"
  fi
  printf '\n'
done
printf '(empty main: %s ms; ratio = tarn / runghc)\n' "$base"
