-- Programs that need the large profile's room: a lazy sieve whose filters
-- nest fifteen hundred deep, a thousand digits of e, a list of a quarter of
-- a million Integers that stays live while it is used twice, and recursion
-- a million levels deep.  All arithmetic is on Integer, so the output does
-- not depend on the width of Int.
module Main where

primes :: [Integer]
primes = sieve [2 ..]
  where sieve (p : xs) = p : sieve [x | x <- xs, x `mod` p /= 0]

-- e to d digits: the sum of scale / k! for k = 0, 1, ..., with ten guard
-- digits that are dropped at the end.
eDigits :: Integer -> String
eDigits d = take (fromInteger d + 1) (show (go scale 1 0 `div` 10 ^ 10))
  where
    scale = 10 ^ (d + 10) :: Integer
    go term k acc
      | term == 0 = acc
      | otherwise = go (term `div` k) (k + 1) (acc + term)

-- A length that waits for the rest of the list at every element.
count :: [a] -> Integer
count [] = 0
count (_ : xs) = 1 + count xs

main :: IO ()
main = do
  print (primes !! 1499)
  let e = eDigits 1000
  putStrLn (take 50 e)
  print (sum (map (\c -> toInteger (fromEnum c - fromEnum '0')) e))
  let xs = [1 .. 250000] :: [Integer]
  print (count xs, sum xs, sum (map (`mod` 7) xs))
  print (foldr (+) 0 [1 .. 1000000 :: Integer])
  print (count [1 .. 1000000 :: Integer])
