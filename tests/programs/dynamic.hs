-- Dynamic programming with lazy arrays: each table is defined in terms of
-- its own elements, which are computed once, when first demanded.
module Main where

import Array

-- The length of a longest common subsequence, and one such subsequence.
lcs :: String -> String -> (Int, String)
lcs xs ys = (table ! (0, 0), walk 0 0)
  where
    m = length xs
    n = length ys
    xa = listArray (0, m - 1) xs
    ya = listArray (0, n - 1) ys
    table = array ((0, 0), (m, n)) [ ((i, j), cell i j) | i <- [0 .. m], j <- [0 .. n] ] :: Array (Int, Int) Int
    cell i j
      | i == m || j == n   = 0
      | xa ! i == ya ! j   = 1 + table ! (i + 1, j + 1)
      | otherwise          = max (table ! (i + 1, j)) (table ! (i, j + 1))
    walk i j
      | i == m || j == n                = []
      | xa ! i == ya ! j                = xa ! i : walk (i + 1) (j + 1)
      | table ! (i + 1, j) >= table ! (i, j + 1) = walk (i + 1) j
      | otherwise                       = walk i (j + 1)

-- The edit distance (insertions, deletions, substitutions).
editDistance :: String -> String -> Int
editDistance xs ys = d ! (m, n)
  where
    m = length xs
    n = length ys
    xa = listArray (1, m) xs
    ya = listArray (1, n) ys
    d = array ((0, 0), (m, n)) [ ((i, j), dist i j) | i <- [0 .. m], j <- [0 .. n] ] :: Array (Int, Int) Int
    dist 0 j = j
    dist i 0 = i
    dist i j = minimum [ d ! (i - 1, j) + 1, d ! (i, j - 1) + 1,
                         d ! (i - 1, j - 1) + (if xa ! i == ya ! j then 0 else 1) ]

-- Pascal's triangle up to row 15 (the largest entry is 6435).
pascal :: Array (Int, Int) Int
pascal = array ((0, 0), (15, 15)) [ ((n, k), c n k) | n <- [0 .. 15], k <- [0 .. 15] ]
  where c n k | k > n            = 0
              | k == 0 || k == n = 1
              | otherwise        = pascal ! (n - 1, k - 1) + pascal ! (n - 1, k)

-- 0/1 knapsack: the best value within a weight limit.
knapsack :: [(Int, Int)] -> Int -> Int
knapsack items limit = best ! (length items, limit)
  where
    its = listArray (1, length items) items
    best = array ((0, 0), (length items, limit))
             [ ((i, w), go i w) | i <- [0 .. length items], w <- [0 .. limit] ] :: Array (Int, Int) Int
    go 0 _ = 0
    go i w = let (wt, v) = its ! i
                 skip = best ! (i - 1, w)
             in if wt > w then skip else max skip (v + best ! (i - 1, w - wt))

-- Ways to make change, one row per coin, as a chain of arrays.
change :: [Int] -> Int -> Int
change coins total = foldl step start coins ! total
  where
    start = listArray (0, total) (1 : repeat 0) :: Array Int Int
    step ways c = new
      where new = listArray (0, total) [ ways ! a + (if a >= c then new ! (a - c) else 0) | a <- [0 .. total] ]

-- Fibonacci numbers modulo 10007 from a table.  Demanding the last entry
-- first would nest one evaluation per entry below it.
fibs :: Int -> Array Int Int
fibs n = t
  where t = listArray (0, n) [ f i | i <- [0 .. n] ]
        f i = if i < 2 then i else (t ! (i - 1) + t ! (i - 2)) `mod` 10007

main :: IO ()
main = do
  print (lcs "dynamic programming" "lazy arrays in haskell")
  print (lcs "ABCBDAB" "BDCABA")
  print [ editDistance a b | (a, b) <- [("kitten", "sitting"), ("flaw", "lawn"), ("", "abc"), ("intention", "execution")] ]
  mapM_ (\n -> putStrLn (unwords [ show (pascal ! (n, k)) | k <- [0 .. n] ])) [0 .. 8]
  print (pascal ! (15, 7), sum [ pascal ! (14, k) | k <- [0 .. 14] ])
  print (knapsack [(12, 4), (2, 2), (1, 1), (1, 2), (4, 10)] 15)
  print (knapsack [ (w, w * 3 `mod` 17 + 1) | w <- [1 .. 12] ] 30)
  print (change [1, 2, 5, 10, 20, 50] 60, change [3, 7] 20)
  -- demanded in order, each entry finds the two before it computed
  let f = fibs 150
  print (length (filter even (elems f)), f ! 150, take 12 (elems f))
