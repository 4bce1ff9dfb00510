-- The number of solutions of the n queens problem for n = 1 .. 8, by
-- backtracking over the rows with an explicit safety test.
module Main where

solutions :: Int -> Int
solutions n = go n []
  where go 0 _ = 1
        go k placed = sum [ go (k - 1) (q : placed) | q <- [1 .. n], safe q placed ]

safe :: Int -> [Int] -> Bool
safe q placed = check 1 placed
  where check _ [] = True
        check d (c : cs) = c /= q && c + d /= q && c - d /= q && check (d + 1) cs

main :: IO ()
main = print (map solutions [1 .. 8])
