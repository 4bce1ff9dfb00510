#!/usr/bin/env bash
# Runs one program of the corpus: tarn-run PROGRAM.hs, with PROGRAM.in as
# its standard input when there is one, must exit 0 and print exactly
# PROGRAM.out.  Set TARN_REGEN=1 to rewrite PROGRAM.out (only with an
# output checked by other means, for example the same program under GHC).
# TARN_PROGRAM_TIMEOUT (seconds, 120 by default) bounds the run.
# TMPDIR is a directory of the run's own, for the files a program writes.
# With a third argument "large" the runner is a large-profile program, and
# PROGRAM.large.out, when there is one, is the expected output.
set -u
runner=$1
program=$2
profile=${3:-standard}
base=${program%.hs}
expected_file=$base.out
[ "$profile" = large ] && [ -f "$base.large.out" ] && expected_file=$base.large.out
input=/dev/null
[ -f "$base.in" ] && input=$base.in
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
actual=$(env -u TARNFLAGS -u TARNHOME TMPDIR="$scratch" timeout "${TARN_PROGRAM_TIMEOUT:-120}" "$runner" "$program" < "$input" 2>&1; echo "[exit $?]")
if [ "${TARN_REGEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" | sed '$d' > "$expected_file"
  exit 0
fi
expected=$(cat "$expected_file"; echo "[exit 0]")
if [ "$actual" = "$expected" ]; then
  exit 0
fi
diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -40
exit 1
