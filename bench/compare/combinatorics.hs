-- Permutations, subsequences and binomial coefficients: counting and
-- summing over them.
module Main where

perms :: [a] -> [[a]]
perms [] = [[]]
perms xs = [ x : p | (x, rest) <- picks xs, p <- perms rest ]

picks :: [a] -> [(a, [a])]
picks [] = []
picks (x : xs) = (x, xs) : [ (y, x : ys) | (y, ys) <- picks xs ]

subsequences' :: [a] -> [[a]]
subsequences' [] = [[]]
subsequences' (x : xs) = let r = subsequences' xs in r ++ map (x :) r

choose :: Int -> Int -> Int
choose n k = pascal !! n !! k
  where pascal = iterate (\row -> zipWith (+) (0 : row) (row ++ [0])) [1]

-- Permutations with no element in its own place.
derangements :: Int -> Int
derangements n = length [ p | p <- perms [1 .. n], and (zipWith (/=) p [1 .. n]) ]

main :: IO ()
main = do
  print (derangements 7)
  print (length (filter ((== 10) . sum) (subsequences' [1 .. 12])))
  print [ choose 14 k | k <- [0 .. 14] ]
