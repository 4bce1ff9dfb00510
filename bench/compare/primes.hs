-- The primes below 20000 by trial division against the primes found so
-- far, up to the square root.
module Main where

primes :: [Int]
primes = 2 : filter isPrime [3, 5 ..]

isPrime :: Int -> Bool
isPrime n = all (\p -> n `mod` p /= 0) (takeWhile (\p -> p * p <= n) primes)

main :: IO ()
main = do
  let ps = takeWhile (< 20000) primes
  print (length ps)
  print (sum (map (`mod` 10) ps))
