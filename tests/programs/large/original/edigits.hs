-- 2000 digits of e by the spigot algorithm, four at a time: e - 2 is the
-- sum of the 1/k! for k >= 2, kept as a list of mixed-radix digits (the
-- digit of 1/k! is below k) that is multiplied by 10000 with a carry from
-- the right.  820 terms are enough, since 820! passes 10^2030; the
-- accumulators (a digit times 10000 plus a carry) reach millions.
module Main where

terms :: Int
terms = 820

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

chunks :: Int -> [a] -> [[a]]
chunks _ [] = []
chunks n xs = take n xs : chunks n (drop n xs)

main :: IO ()
main = do
  let gs = groups 500 (replicate terms 1)
      digits = concatMap fourDigits gs
  putStrLn "2."
  mapM_ putStrLn (chunks 50 digits)
  print (length digits, sum (map (\c -> fromEnum c - fromEnum '0') digits))
