-- The lazy sieve to the 1500th prime: each prime found filters every later
-- number of the infinite list [2 ..] through one more test.  The sum of the
-- primes passes 2^15.
module Main where

primes :: [Int]
primes = sieve [2 ..]
  where
    sieve (p : xs) = p : sieve [ x | x <- xs, x `mod` p /= 0 ]

main :: IO ()
main = do
  let ps = take 1500 primes
  print (last ps)
  print (take 10 ps, drop 1490 ps)
  print (sum ps, length (filter (\p -> p `mod` 4 == 1) ps))
