#!/usr/bin/env bash
# Writes the expected output of library programs from GHC: PROGRAM.hs is
# run with runghc, its library imports (List, Char, ...) answered by the
# modules beside this script, which stand GHC's own modules in their
# place.  Only for programs whose output does not depend on Tarn's
# 16-bit Int or single-precision floats, and for the large profile's
# programs in programs/large, whose Ints stay within 32 bits; review each
# diff before keeping it.
#     bash tests/programs/ghc/expected.sh tests/programs/lib_list.hs ...
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for program in "$@"; do
  base=${program%.hs}
  input=/dev/null
  [ -f "$base.in" ] && input=$base.in
  runghc --ghc-arg=-i"$here" --ghc-arg=-w "$program" < "$input" > "$base.out"
done
