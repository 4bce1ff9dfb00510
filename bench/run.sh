#!/usr/bin/env bash
# Runs the benchmark programs of bench/programs with tarn-run and reports,
# for each, the wall time (median of several runs), the reductions Tarn
# counts (from a run at the prompt with +s) and the reductions per second
# of evaluation.  The rate comes from two sessions at the prompt, one that
# runs main once and one that runs it $repeats times: the extra reductions
# over the extra time, so that neither start-up nor loading counts and a
# program that runs for a few milliseconds still gives a steady figure.
# When runghc is installed the same programs run under it too and the
# ratio of the two medians is printed.  Below the table come start-up
# times against runghc's, and bench/ghci.sh's table of evaluation times
# against GHCi's interpreter, each saying how it was measured.  When the build has the large
# profile's programs (tarn-large, tarn-run-large) each program is measured
# in both profiles, and the last columns give the large profile's wall time
# and rate and how much slower its evaluation is (the standard rate over
# the large one).  A program that stops with an error in a profile (one
# that does not fit its heap, as strings does the standard one) has "-"
# for that profile's figures, and its error is printed under the table.
# The helpers are bench/measure.sh's.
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

. "$here/measure.sh"

printf 'module Main where\nmain :: IO ()\nmain = return ()\n' >"$tmp/Empty.hs"
base=$(median_ms "$tarn_run" "$tmp/Empty.hs")
write_sessions "$repeats"

printf '%-12s %10s %12s %14s' program "tarn ms" reductions "reductions/s"
[ $have_ghc = 1 ] && printf ' %12s %8s' "runghc ms" ratio
[ $have_large = 1 ] && printf ' %10s %14s %8s' "large ms" "large red/s" slower
printf '\n'
# A program that stops with an error in a profile (one that does not fit
# its heap or stack) gets "-" for that profile's figures, and its error is
# said below the table.
unfit=()
for program in "$here"/programs/*.hs; do
  name=$(basename "$program" .hs)
  error=$(run_error "$program" "$tarn_run")
  if [ -z "$error" ]; then
    wall=$(median_ms "$tarn_run" "$program")
    stats=$(reductions_in "$tmp/once" "$program" "$tarn")
    rate=$(rate_of "$program" "$tarn")
  else
    wall=- stats=- rate=-
    unfit+=("$name does not fit the standard profile: $error")
  fi
  printf '%-12s %10s %12s %14s' "$name" "$wall" "${stats:-?}" "$rate"
  if [ $have_ghc = 1 ]; then
    ghc_wall=$(median_ms runghc "$program")
    printf ' %12s %8s' "$ghc_wall" "$(ratio "$wall" "$ghc_wall")"
  fi
  if [ $have_large = 1 ]; then
    error=$(run_error "$program" "$build/tarn-run-large")
    if [ -z "$error" ]; then
      large_wall=$(median_ms "$build/tarn-run-large" "$program")
      large_rate=$(rate_of "$program" "$build/tarn-large")
    else
      large_wall=- large_rate=-
      unfit+=("$name does not fit the large profile: $error")
    fi
    printf ' %10s %14s %8s' "$large_wall" "$large_rate" "$(ratio "$rate" "$large_rate")"
  fi
  printf '\n'
done
printf '(empty main: %s ms; ratio = tarn / runghc' "$base"
[ $have_large = 1 ] && printf '; slower = standard rate / large rate'
printf ')\n'
[ ${#unfit[@]} -gt 0 ] && printf '%s\n' "${unfit[@]}"

# Start-up: the median wall time of tarn-run on a program whose main does
# nothing, and of tarn to its prompt (":q" its only input), against runghc
# on the same empty program, in each profile.
echo
printf ':q\n' >"$tmp/quit"
startup() {
  local label=$1 ms=$2
  printf '%-34s %8s ms' "$label" "$ms"
  [ $have_ghc = 1 ] && printf '   ratio to runghc %s' "$(ratio "$ms" "$ghc_empty")"
  printf '\n'
}
if [ $have_ghc = 1 ]; then
  ghc_empty=$(median_ms runghc "$tmp/Empty.hs")
  printf '%-34s %8s ms\n' "runghc, empty main" "$ghc_empty"
fi
startup "tarn-run, empty main" "$base"
startup "tarn to its prompt" "$(median_ms_input "$tmp/quit" "$tarn")"
if [ $have_large = 1 ]; then
  startup "tarn-run-large, empty main" "$(median_ms "$build/tarn-run-large" "$tmp/Empty.hs")"
  startup "tarn-large to its prompt" "$(median_ms_input "$tmp/quit" "$build/tarn-large")"
fi
echo "(medians of $runs wall times of whole processes, start-up and loading the prelude included)"

# Evaluation alone against GHCi's interpreter, in both profiles.
echo
bash "$here/ghci.sh" "$build" "$runs"
exit 0
