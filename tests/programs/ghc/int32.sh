#!/usr/bin/env bash
# Checks that the stored output of a large-profile program holds with a
# 32-bit Int: the program runs under runghc with every Int made an Int32
# (which wraps at 2^31, as the large profile's Int does), and with take,
# drop, replicate, length, splitAt and !! taking any integral count, so
# that the copy still type-checks.  Its output must equal PROGRAM.out.
#     bash tests/programs/ghc/int32.sh tests/programs/large/original/*.hs
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for program in "$@"; do
  base=${program%.hs}
  input=/dev/null
  [ -f "$base.in" ] && input=$base.in
  copy=$scratch/$(basename "$program")
  sed -e 's/\bInt\b/Int32/g' -e '/^module Main where/r /dev/stdin' "$program" >"$copy" <<'HEADER'
import Prelude hiding (take, drop, replicate, length, splitAt, (!!))
import qualified Data.List
import Data.Int (Int32)
take, drop :: Integral i => i -> [a] -> [a]
take = Data.List.genericTake
drop = Data.List.genericDrop
replicate :: Integral i => i -> a -> [a]
replicate = Data.List.genericReplicate
length :: Num i => [a] -> i
length = Data.List.genericLength
splitAt :: Integral i => i -> [a] -> ([a], [a])
splitAt = Data.List.genericSplitAt
(!!) :: Integral i => [a] -> i -> a
(!!) = Data.List.genericIndex
HEADER
  if runghc --ghc-arg=-i"$here" --ghc-arg=-w "$copy" <"$input" >"$scratch/out" 2>&1 && cmp -s "$scratch/out" "$base.out"; then
    echo "same with Int32: $program"
  else
    echo "DIFFERS with Int32: $program"
    diff "$base.out" "$scratch/out" | head -20
    status=1
  fi
done
exit $status
