#!/usr/bin/env bash
# bigscript.sh LINES > FILE: writes a Haskell script of about LINES lines:
# data types, a class with an instance for each, and overloaded
# and local functions with guards, cases, list comprehensions and do-blocks,
# so that loading it builds syntax trees, types and dictionaries of every
# kind.  Each block of 41 lines adds about six names and one instance,
# well inside the tables' room left by the prelude.
set -u
lines=${1:-1000}
echo "module Big where"
echo
echo "class Size a where"
echo "  size :: a -> Int"
echo "  size _ = 1"
echo
i=0
n=6
while [ "$n" -lt "$lines" ]; do
  cat <<HS
data T$i a = A$i a Int | B$i [a] | C$i

instance Size (T$i a) where
  size (A$i _ n) = n
  size (B$i xs) = length xs
  size C$i = 0

f$i :: (Show a, Eq a) => a -> [a] -> String
f$i x ys = show (length [y | y <- ys, y == x]) ++ show x ++ rest ys
  where rest [] = ""
        rest (z:zs) | z == x = "=" ++ rest zs
                    | otherwise = show z ++ rest zs

g$i :: Int -> Int
g$i n | n < 0 = 0
      | n > 1000 = g$i (n \`div\` 2)
      | otherwise = let h m = m * 2 + $i
                        k = sum (map (+1) [1 .. n])
                    in h n + k + size (A$i 'c' n)

s$i = show ("a", "b", $i) ++ show (size (A$i 'x' 3), map size [B$i [True], C$i])
      ++ concat [show (p, q) | p <- [1 .. 3], q <- "xy", p /= $i]
      ++ case lookup $i [(1, "one"), (2, "two")] of
           Just w -> w
           Nothing -> f$i 'q' "quiet"

m$i :: Maybe (Int, String)
m$i = do
  a <- Just $i
  b <- Just (g$i a)
  let c = a + b
  if c > 0 then return (c, s$i) else Nothing

HS
  i=$((i + 1))
  n=$((n + 41))
done
