#!/usr/bin/env bash
# Tarn's evaluation time against GHCi's, program by program, for the
# programs of bench/programs and bench/compare, in both of Tarn's profiles.
#
#   bash bench/ghci.sh [build-dir] [runs]
#
# How each figure is measured (every time is the median of `runs` runs,
# each a fresh process):
# - tarn ms, large ms: build/bench/eval_clock(_large) PROGRAM, which is
#   tarn-run with a clock read inside it just before the machine starts on
#   main and again when main has returned; start-up and the loading of the
#   prelude and the program are not counted.
# - ghci ms: a fresh `ghci -fbyte-code` session that loads the program
#   interpreted (":load *FILE", a copy in a directory of its own, so no
#   object file is used), then runs one statement that reads GHC's
#   monotonic clock, runs main (its output to /dev/null), flushes standard
#   output and reads the clock again: the first run of main, timed inside
#   GHCi, as bench/large.sh times it.
# - ratio: Tarn's median over GHCi's (below 0.5 meets the goal of half).
# - red/s: Tarn's reductions (counted by the evaluator, the same in every
#   run) over its median time.
# - gc %: the collector's time within the evaluation (summed from its own
#   clock) over the evaluation time, the median of the runs.
# The last line adds up the medians of the programs measured in GHCi and
# in both profiles.  This is a measuring
# command, not a test: it prints figures and judges nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
clock=$build/bench/eval_clock
clock_large=$build/bench/eval_clock_large
if [ ! -x "$clock" ] || [ ! -x "$clock_large" ]; then
  echo "bench: build the clocks first (cmake --build $build --target eval_clock eval_clock_large)" >&2
  exit 2
fi
have_ghci=0
command -v ghci >/dev/null 2>&1 && have_ghci=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/statements" <<'GHCI'
:load *Program.hs
import qualified GHC.Clock
import qualified System.IO
do { t0 <- GHC.Clock.getMonotonicTimeNSec; main; System.IO.hFlush System.IO.stdout; t1 <- GHC.Clock.getMonotonicTimeNSec; System.IO.hPutStrLn System.IO.stderr ("eval_ms=" ++ show (fromIntegral (t1 - t0) / 1e6 :: Double)) }
GHCI

median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "?"; else printf "%.2f", a[int((NR + 1) / 2)] }'; }
field() { grep -o "$1=[0-9.]*" | head -1 | cut -d= -f2; }

# One program under one clock, $runs times: "median-ms reductions gc-percent".
tarn_figures() {
  local program=$1 tool=$2 times=() shares=() line reductions=?
  for _ in $(seq "$runs"); do
    line=$("$tool" "$program" 2>&1 >/dev/null </dev/null | grep eval_ms)
    [ -n "$line" ] || { echo "- - -"; return; }
    times+=("$(field eval_ms <<<"$line")")
    shares+=("$(awk -v g="$(field gc_ms <<<"$line")" -v t="$(field eval_ms <<<"$line")" 'BEGIN { printf "%.2f", (t > 0 ? 100 * g / t : 0) }')")
    reductions=$(field reductions <<<"$line")
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $reductions $(printf '%s\n' "${shares[@]}" | median)"
}

ghci_ms() {
  local program=$1 dir=$tmp/ghci times=()
  for _ in $(seq "$runs"); do
    rm -rf "$dir" && mkdir "$dir" && cp "$program" "$dir/Program.hs"
    times+=("$(cd "$dir" && ghci -v0 -ignore-dot-ghci -fbyte-code <"$tmp/statements" 2>&1 >/dev/null | field eval_ms)")
  done
  printf '%s\n' "${times[@]}" | median
}

rate() { awk -v r="$1" -v t="$2" 'BEGIN { if (t + 0 <= 0 || r + 0 <= 0) print "-"; else printf "%.0f", r / (t / 1000) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 <= 0 || a + 0 <= 0) print "-"; else printf "%.3f", a / b }'; }

printf '%-21s %9s %9s %7s %12s %6s %9s %7s %12s %6s\n' program "ghci ms" "tarn ms" ratio "red/s" "gc %" "large ms" ratio "red/s" "gc %"
total_ghci=0 total_tarn=0 total_large=0
for program in "$here"/programs/*.hs "$here"/compare/*.hs; do
  name=$(basename "$(dirname "$program")")/$(basename "$program" .hs)
  ghci=-
  [ $have_ghci = 1 ] && ghci=$(ghci_ms "$program")
  read -r t_ms t_red t_gc <<<"$(tarn_figures "$program" "$clock")"
  read -r l_ms l_red l_gc <<<"$(tarn_figures "$program" "$clock_large")"
  printf '%-21s %9s %9s %7s %12s %6s %9s %7s %12s %6s\n' "${name#programs/}" "$ghci" "$t_ms" "$(ratio "$t_ms" "$ghci")" \
    "$(rate "$t_red" "$t_ms")" "$t_gc" "$l_ms" "$(ratio "$l_ms" "$ghci")" "$(rate "$l_red" "$l_ms")" "$l_gc"
  # The totals are over the programs measured in GHCi and both profiles.
  if [ "$(ratio "$t_ms" "$ghci")" != - ] && [ "$(ratio "$l_ms" "$ghci")" != - ]; then
    total_ghci=$(awk -v a="$total_ghci" -v b="$ghci" 'BEGIN { print a + b }')
    total_tarn=$(awk -v a="$total_tarn" -v b="$t_ms" 'BEGIN { print a + b }')
    total_large=$(awk -v a="$total_large" -v b="$l_ms" 'BEGIN { print a + b }')
  fi
done
printf '%-21s %9.2f %9.2f %7s %12s %6s %9.2f %7s\n' total "$total_ghci" "$total_tarn" "$(ratio "$total_tarn" "$total_ghci")" "" "" \
  "$total_large" "$(ratio "$total_large" "$total_ghci")"
echo "(medians of $runs runs; ms of evaluation alone, timed inside each process; ratio = tarn / ghci;"
echo " \"-\": main did not run to its end in that profile, as strings does not fit the standard one)"
