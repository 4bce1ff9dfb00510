-- A join of two relations on keys beyond 2^15: suppliers and orders, each
-- sorted by key, merged; then totals per supplier class and over all.
module Main where

type Supplier = (Int, Int)      -- key, class
type Order = (Int, Int, Int)    -- key, quantity, price

suppliers :: [Supplier]
suppliers = [ (k, k `mod` 7) | k <- [40000, 40017 .. 70000] ]

orders :: [Order]
orders = [ (k, k `mod` 13 + 1, 1000 + k `mod` 997) | k <- [40000, 40011 .. 70000] ]

-- Both lists ascend by key.
join :: [Supplier] -> [Order] -> [(Int, Int, Int)]
join [] _ = []
join _ [] = []
join ss@((k, c) : ss') os@((k', q, p) : os')
  | k < k' = join ss' os
  | k > k' = join ss os'
  | otherwise = (k, c, q * p) : join ss' os'

main :: IO ()
main = do
  let joined = join suppliers orders
  print (length suppliers, length orders, length joined)
  mapM_ print (take 5 joined)
  print [ sum [ v | (_, c, v) <- joined, c == cls ] | cls <- [0 .. 6] ]
  print (sum [ v | (_, _, v) <- joined ], maximum [ k | (k, _, _) <- joined ])
