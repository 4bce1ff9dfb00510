-- The primes below 3000 by the lazy sieve.
module Main where

primes :: [Int]
primes = sieve [2 ..]
  where sieve (p : xs) = p : sieve [ x | x <- xs, x `mod` p /= 0 ]

main :: IO ()
main = do
  let ps = takeWhile (< 3000) primes
  print (length ps)
  print (last ps)
