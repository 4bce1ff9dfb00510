-- Recursion whose levels wait for each other: a length that adds one after
-- the rest is counted, and one whose every level keeps a frame of eleven
-- arguments while it waits.
module Deep where

count :: [a] -> Integer
count [] = 0
count (_ : xs) = 1 + count xs

wide :: Integer -> Integer -> Integer -> Integer -> Integer -> Integer -> Integer -> Integer -> Integer -> Integer -> Integer -> Integer
wide a b c d e f g h i j n = if n == 0 then 0 else if wide a b c d e f g h i j (n - 1) >= 0 then n else 0
