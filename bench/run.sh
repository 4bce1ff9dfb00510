#!/usr/bin/env bash
# Runs the benchmark programs of bench/programs with tarn-run and reports,
# for each, the wall time (median of several runs), the reductions Tarn
# counts (from a run at the prompt with +s) and the reductions per second
# of evaluation.  The rate comes from two sessions at the prompt, one that
# runs main once and one that runs it $repeats times: the extra reductions
# over the extra time, so that neither start-up nor loading counts and a
# program that runs for a few milliseconds still gives a steady figure.
# When runghc is installed the same programs run under it too and the
# ratio of the two medians is printed.  When the build has the large
# profile's programs (tarn-large, tarn-run-large) each program is measured
# in both profiles, and the last columns give the large profile's wall time
# and rate and how much slower its evaluation is (the standard rate over
# the large one).
#
#   bash bench/run.sh [build-dir] [runs]
#
# This is a measuring command, not a test: it prints figures and judges
# nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
repeats=11
tarn=$build/tarn
tarn_run=$build/tarn-run
if [ ! -x "$tarn" ] || [ ! -x "$tarn_run" ]; then
  echo "bench: build tarn and tarn-run first (cmake --build $build --target tarn tarn-run)" >&2
  exit 2
fi
have_large=0
[ -x "$build/tarn-large" ] && [ -x "$build/tarn-run-large" ] && have_large=1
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

# The same, with standard input from a file.
median_ms_input() {
  local input=$1 times=() start end
  shift
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >"$tmp/out" 2>&1 <"$input"
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
}

# The reductions of every evaluation a session at the prompt reports, summed.
#   reductions_in INPUT PROGRAM TARN
reductions_in() {
  "$3" "$2" <"$1" 2>&1 | grep -o '([0-9]* reductions\?' | tr -dc '0-9\n' | awk '{ s += $1 } END { print s + 0 }'
}

# Reductions per second of evaluation alone: the extra reductions of the
# session that runs main $repeats times over its extra time.
#   rate_of PROGRAM TARN
rate_of() {
  local once many t_once t_many
  once=$(reductions_in "$tmp/once" "$1" "$2")
  many=$(reductions_in "$tmp/many" "$1" "$2")
  t_once=$(median_ms_input "$tmp/once" "$2" "$1")
  t_many=$(median_ms_input "$tmp/many" "$2" "$1")
  awk -v r1="${once:-0}" -v rn="${many:-0}" -v t1="$t_once" -v tn="$t_many" \
    'BEGIN { t = (tn - t1) / 1000; if (t <= 0) { print "?"; exit } printf "%.0f", (rn - r1) / t }'
}

printf 'module Main where\nmain :: IO ()\nmain = return ()\n' >"$tmp/Empty.hs"
base=$(median_ms "$tarn_run" "$tmp/Empty.hs")
printf ':set +s\nmain\n' >"$tmp/once"
{ printf ':set +s\n'; for _ in $(seq "$repeats"); do printf 'main\n'; done; } >"$tmp/many"

printf '%-12s %10s %12s %14s' program "tarn ms" reductions "reductions/s"
[ $have_ghc = 1 ] && printf ' %12s %8s' "runghc ms" ratio
[ $have_large = 1 ] && printf ' %10s %14s %8s' "large ms" "large red/s" slower
printf '\n'
for program in "$here"/programs/*.hs; do
  name=$(basename "$program" .hs)
  wall=$(median_ms "$tarn_run" "$program")
  stats=$(reductions_in "$tmp/once" "$program" "$tarn")
  rate=$(rate_of "$program" "$tarn")
  printf '%-12s %10s %12s %14s' "$name" "$wall" "${stats:-?}" "$rate"
  if [ $have_ghc = 1 ]; then
    ghc_wall=$(median_ms runghc "$program")
    ratio=$(awk -v a="$wall" -v b="$ghc_wall" 'BEGIN { printf "%.3f", a / b }')
    printf ' %12s %8s' "$ghc_wall" "$ratio"
  fi
  if [ $have_large = 1 ]; then
    large_wall=$(median_ms "$build/tarn-run-large" "$program")
    large_rate=$(rate_of "$program" "$build/tarn-large")
    slower=$(awk -v s="$rate" -v l="$large_rate" 'BEGIN { if (l + 0 <= 0) print "?"; else printf "%.3f", s / l }')
    printf ' %10s %14s %8s' "$large_wall" "$large_rate" "$slower"
  fi
  printf '\n'
done
printf '(empty main: %s ms; ratio = tarn / runghc' "$base"
[ $have_large = 1 ] && printf '; slower = standard rate / large rate'
printf ')\n'
