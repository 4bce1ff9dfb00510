#!/usr/bin/env bash
# Runs one program of the corpus: tarn-run PROGRAM.hs, with PROGRAM.in as
# its standard input when there is one, must exit 0 and print exactly
# PROGRAM.out.  Set TARN_REGEN=1 to rewrite PROGRAM.out (only with an
# output checked by other means, for example the same program under GHC).
# TARN_PROGRAM_TIMEOUT (seconds, 120 by default) bounds the run.
set -u
runner=$1
program=$2
base=${program%.hs}
input=/dev/null
[ -f "$base.in" ] && input=$base.in
actual=$(env -u TARNFLAGS -u TARNHOME timeout "${TARN_PROGRAM_TIMEOUT:-120}" "$runner" "$program" < "$input" 2>&1; echo "[exit $?]")
if [ "${TARN_REGEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" | sed '$d' > "$base.out"
  exit 0
fi
expected=$(cat "$base.out"; echo "[exit 0]")
if [ "$actual" = "$expected" ]; then
  exit 0
fi
diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -40
exit 1
