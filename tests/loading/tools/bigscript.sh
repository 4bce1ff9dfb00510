#!/usr/bin/env bash
# bigscript.sh LINES > FILE: writes a Haskell script of about LINES lines,
# written as a teaching script is written: each definition with its type
# signature and a comment.  It has data types, a class with an instance for
# each, and overloaded and local functions with guards, cases, list
# comprehensions and do-blocks, so that loading it builds syntax trees,
# types and dictionaries of every kind.  Each block of 63 lines adds about
# seventeen names (the lifted local functions, comprehensions and
# do-statements included), one instance and some 700 words of code, so
# 1000 lines stay inside the room the prelude leaves in the name table and
# the code store.
set -u
lines=${1:-1000}
echo "module Big where"
echo
echo "-- A size for each of the script's types; one unless an instance says"
echo "-- otherwise."
echo "class Size a where"
echo "  size :: a -> Int"
echo "  size _ = 1"
echo
i=0
n=8
while [ "$n" -lt "$lines" ]; do
  cat <<HS
-- ---------------------------------------------------------------- part $i

-- T$i: a value with a number, a list of values, or nothing at all.
-- Its three constructors take a value and an Int, a list, and nothing,
-- so that the instance below has one equation of each kind.
data T$i a = A$i a Int | B$i [a] | C$i

-- The size of a T$i: its number, the length of its list, or zero.
--
--   size (A$i 'x' 5) == 5
--   size (B$i "abc") == 3
--   size C$i         == 0
instance Size (T$i a) where
  size (A$i _ n) = n
  size (B$i xs) = length xs
  size C$i = 0

-- f$i x ys: how often x occurs in ys, then x itself, then ys shown
-- element by element with "=" in place of each occurrence of x.
--
--   f$i 'a' "banana" == "3'a''b'='n'='n'="
f$i :: (Show a, Eq a) => a -> [a] -> String
f$i x ys = show (length [y | y <- ys, y == x]) ++ show x ++ rest ys
  where
    -- rest shows what is left of ys.
    rest [] = ""
    rest (z:zs) | z == x = "=" ++ rest zs
                | otherwise = show z ++ rest zs

-- g$i n: zero for negative numbers; large numbers are halved until they
-- are at most 1000; otherwise twice n, plus $i, plus the sum of 2 to n+1,
-- plus the size of a T$i holding n.
--
--   g$i (-5)  == 0
--   g$i 4000  == g$i 1000
g$i :: Int -> Int
g$i n | n < 0 = 0
      | n > 1000 = g$i (n \`div\` 2)
      | otherwise = let h m = m * 2 + $i
                    in h n + sum [2 .. n + 1] + size (A$i 'c' n)

-- s$i: a string made of a shown tuple, the sizes of some T$i values, the
-- pairs of a list comprehension and a word looked up in a table.
-- The table knows the words for one and two only; any other part
-- number falls back to f$i.
s$i :: String
s$i = show ("a", $i) ++ show (map size [B$i [True], C$i])
      ++ concat [show (p, q) | p <- [1, 2], q <- "xy", p /= $i]
      ++ case lookup $i [(1, "one"), (2, "two")] of
           Just w -> w
           Nothing -> f$i 'q' "quiet"

-- m$i: g$i of $i, added to $i, paired with s$i; computed in the Maybe
-- monad, so that a step that gave Nothing would end it.
--
--   fmap fst m$i == Just ($i + g$i $i)
m$i :: Maybe (Int, String)
m$i = do
  a <- Just $i
  b <- Just (g$i a)
  let c = a + b
  if c > 0 then return (c, s$i) else Nothing

HS
  i=$((i + 1))
  n=$((n + 63))
done
