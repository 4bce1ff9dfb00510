# The measuring helpers of bench/run.sh and bench/large.sh, sourced by
# both.  The caller sets $runs (the runs a median is taken over) and $tmp
# (a scratch directory) and calls write_sessions before rate_of.

# Median wall time in milliseconds of running a command $runs times with
# standard input from a file; the command's output goes to a file so that
# printing costs the same each run.
#   median_ms_input INPUT COMMAND...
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

# The same with no input.
median_ms() { median_ms_input /dev/null "$@"; }

# The reductions of every evaluation a session at the prompt reports, summed.
#   reductions_in INPUT PROGRAM TARN
reductions_in() {
  "$3" "$2" <"$1" 2>&1 | grep -o '([0-9]* reductions\?' | tr -dc '0-9\n' | awk '{ s += $1 } END { print s + 0 }'
}

# The inputs of the sessions rate_of compares: main once, and $1 times,
# with the statistics on.
write_sessions() {
  printf ':set +s\nmain\n' >"$tmp/once"
  { printf ':set +s\n'; for _ in $(seq "$1"); do printf 'main\n'; done; } >"$tmp/many"
}

# Reductions per second of evaluation alone: the extra reductions of the
# session that runs main several times over its extra time, so that
# neither start-up nor loading counts and a program that runs for a few
# milliseconds still gives a steady figure.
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

# Empty when the program runs to its end with tarn-run RUNNER (exit status
# 0), otherwise the last line it printed, its error.
#   run_error PROGRAM RUNNER
run_error() {
  if "$2" "$1" >"$tmp/run" 2>&1 </dev/null; then return; fi
  grep -v '^$' "$tmp/run" | tail -1
}

# The first of two figures over the second, to three decimals; "-" when
# either is not a positive number (a figure that could not be measured).
#   ratio A B
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 <= 0 || b + 0 <= 0) print "-"; else printf "%.3f", a / b }'; }
