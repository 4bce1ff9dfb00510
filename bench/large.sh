#!/usr/bin/env bash
# The large profile against GHCi's interpreter, on the programs of
# tests/programs/large/original (a lazy sieve to the 1500th prime, 2000
# digits of e, a join of two 27,000-record relations, queens 10, a 150x150
# Mandelbrot set on Double), and both profiles on the same programs made
# small enough for the standard profile.
#
#   bash bench/large.sh [build-dir] [runs]
#
# The first table gives, for each program at its original size:
#   tarn ms     the evaluation alone in the large profile: the median wall
#               time of a session of tarn-large at the prompt that loads
#               the program and runs main, less the median of one that
#               only loads it ($runs runs each; the collection that ends
#               every evaluation at the prompt is included);
#   ghci ms     the first run of main in GHCi, timed inside it: the
#               program is loaded interpreted (ghci -fbyte-code, no -O,
#               ":load *FILE"), the clock (GHC.Clock.getMonotonicTime) is
#               read before and after main with the output going to
#               /dev/null; the median of $runs fresh GHCi sessions;
#   ratio       tarn ms / ghci ms;
#   reductions  the reductions Tarn counts for main (+s).
# The second table gives, for each program at a size that fits the
# standard profile (its heap, its stack and its 16-bit Int), the evaluation
# times in both profiles, measured as above, and the reductions per second
# of each, as bench/run.sh measures them (sessions that run main once and
# $repeats times); slower is the standard rate over the large one.
#
# This is a measuring command, not a test: it prints figures and judges
# nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
repeats=11
originals=$here/../tests/programs/large/original
for program in tarn tarn-large tarn-run tarn-run-large; do
  if [ ! -x "$build/$program" ]; then
    echo "bench: build $program first (cmake --build $build)" >&2
    exit 2
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
have_ghci=0
command -v ghci >/dev/null 2>&1 && have_ghci=1

. "$here/measure.sh"
write_sessions "$repeats"
printf 'main\n' >"$tmp/main"
: >"$tmp/load"

# The evaluation of main alone, in milliseconds.
#   eval_ms PROGRAM TARN
eval_ms() {
  local with without
  with=$(median_ms_input "$tmp/main" "$2" "$1")
  without=$(median_ms_input "$tmp/load" "$2" "$1")
  awk -v a="$with" -v b="$without" 'BEGIN { printf "%.1f", a - b }'
}

# The median over $runs GHCi sessions of the first run of main, in
# milliseconds; "-" when GHCi gave no time (the program did not load).
#   ghci_ms PROGRAM
ghci_ms() {
  cat >"$tmp/time.ghci" <<EOF
:load *$1
t0 <- GHC.Clock.getMonotonicTime
main
System.IO.hFlush System.IO.stdout
t1 <- GHC.Clock.getMonotonicTime
System.IO.hPutStrLn System.IO.stderr ("ghci ms " ++ show ((t1 - t0) * 1000))
EOF
  for _ in $(seq "$runs"); do
    ghci -fbyte-code -ignore-dot-ghci -v0 <"$tmp/time.ghci" 2>&1 >/dev/null | sed -n 's/^ghci ms //p'
  done | sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.1f", a[int((NR + 1) / 2)] }'
}

# Each program's size, and the edit that makes its copy fit the standard
# profile, with that copy's size.
size_of() {
  case $1 in
  sieve) echo "1500th prime" ;;
  edigits) echo "2000 digits" ;;
  join) echo "2 x 27000 records" ;;
  queens) echo "10 queens" ;;
  mandelbrot) echo "150 x 150" ;;
  *) echo "?" ;;
  esac
}
standard_size_of() {
  case $1 in
  sieve) echo "300th prime" ;;
  edigits) echo "150 digits, 1 a step" ;;
  join) echo "2 x 200 records" ;;
  queens) echo "10 queens" ;;
  mandelbrot) echo "100 x 100" ;;
  *) echo "?" ;;
  esac
}
# The sieve's filters and the chain of thunks iterate builds in the join
# go deeper than the standard stack; the join's generator and the queens'
# modulus pass 16 bits; the spigot goes one digit a step so that its
# accumulators stay within 16 bits; the picture's rows and the join's
# records fill the standard heap.
standard_edit_of() {
  case $1 in
  sieve) echo 's/take 1500 primes/take 300 primes/' ;;
  edigits) echo 's/^terms = 820/terms = 120/; s/groups 500/groups 150/; s/d \* 10000/d * 10/; s/replicate (4 -/replicate (1 -/' ;;
  join) echo 's/take 27001/take 201/; s/ 9000 / 66 /; s/(x \* 7141 + 54773) `mod` 259200/(x * 17 + 11) `mod` 1901/' ;;
  queens) echo 's/1000003/3001/' ;;
  mandelbrot) echo 's/^size = 150/size = 100/' ;;
  esac
}

notes=()

echo "At the original sizes: the large profile against GHCi"
printf '%-11s %-20s %10s %10s %8s %12s\n' program size "tarn ms" "ghci ms" ratio reductions
for program in "$originals"/*.hs; do
  name=$(basename "$program" .hs)
  error=$(run_error "$program" "$build/tarn-run-large")
  if [ -n "$error" ]; then
    notes+=("$name stops in the large profile: $error")
    tarn=- reductions=-
  else
    cmp -s "$tmp/run" "${program%.hs}.out" || notes+=("$name: the large profile's output differs from GHC's (${program%.hs}.out)")
    tarn=$(eval_ms "$program" "$build/tarn-large")
    reductions=$(reductions_in "$tmp/once" "$program" "$build/tarn-large")
  fi
  ghci=-
  [ $have_ghci = 1 ] && ghci=$(ghci_ms "$program")
  printf '%-11s %-20s %10s %10s %8s %12s\n' "$name" "$(size_of "$name")" "$tarn" "$ghci" "$(ratio "$tarn" "$ghci")" "$reductions"
done
[ $have_ghci = 1 ] || notes+=("ghci is not installed: no GHCi figures")

echo
echo "At sizes that fit the standard profile: both profiles"
printf '%-11s %-20s %10s %10s %14s %14s %8s\n' program size "std ms" "large ms" "std red/s" "large red/s" slower
mkdir -p "$tmp/standard"
for program in "$originals"/*.hs; do
  name=$(basename "$program" .hs)
  copy=$tmp/standard/$name.hs
  sed -e "$(standard_edit_of "$name")" "$program" >"$copy"
  std_ms=- large_ms=- std_rate=- large_rate=-
  if cmp -s "$program" "$copy"; then
    notes+=("$name: the edit that makes it fit the standard profile no longer applies (bench/large.sh)")
  else
    error=$(run_error "$copy" "$build/tarn-run")
    if [ -n "$error" ]; then
      notes+=("$name at $(standard_size_of "$name") does not fit the standard profile: $error")
    else
      std_ms=$(eval_ms "$copy" "$build/tarn")
      std_rate=$(rate_of "$copy" "$build/tarn")
      large_ms=$(eval_ms "$copy" "$build/tarn-large")
      large_rate=$(rate_of "$copy" "$build/tarn-large")
    fi
  fi
  printf '%-11s %-20s %10s %10s %14s %14s %8s\n' "$name" "$(standard_size_of "$name")" "$std_ms" "$large_ms" \
    "$std_rate" "$large_rate" "$(ratio "$std_rate" "$large_rate")"
done

echo
echo "(tarn ms: tarn-large at the prompt, a session that runs main less one that only loads the program,"
echo " median of $runs each; ghci ms: the first run of main in ghci -fbyte-code, timed inside GHCi, median"
echo " of $runs sessions; ratio = tarn / ghci; slower = standard rate / large rate, the rates from sessions"
echo " that run main once and $repeats times)"
[ ${#notes[@]} -gt 0 ] && printf '%s\n' "${notes[@]}"
exit 0
