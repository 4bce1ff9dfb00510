-- The digits of e by the spigot algorithm, four at a time: e - 2 is the
-- sum of the 1/k! for k >= 2, kept as a list of mixed-radix digits that is
-- multiplied by 10000 with a carry from the right.  The accumulators pass
-- 2^15 (a digit times 10000 plus a carry), so Int needs its 32 bits.
module Main where

terms :: Int
terms = 160

-- One step: the next four digits and the new mixed-radix digits.
step :: [Int] -> (Int, [Int])
step ds = foldr carry (0, []) (zip [2 ..] ds)
  where
    carry (k, d) (c, rest) = let x = d * 10000 + c in (x `div` k, x `mod` k : rest)

groups :: Int -> [Int] -> [Int]
groups 0 _ = []
groups n ds = let (g, ds') = step ds in g : groups (n - 1) ds'

fourDigits :: Int -> String
fourDigits g = let s = show g in replicate (4 - length s) '0' ++ s

main :: IO ()
main = do
  let gs = groups 60 (replicate terms 1)
      text = "2." ++ concatMap fourDigits gs
  mapM_ putStrLn (chunks 60 text)
  print (sum gs, maximum gs * 100000)
  where
    chunks _ [] = []
    chunks n s = take n s : chunks n (drop n s)
