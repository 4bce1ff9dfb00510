-- Integer arithmetic with many digits.
module Main where

factorial :: Integer -> Integer
factorial n = product [1 .. n]

fibonacci :: Int -> Integer
fibonacci n = fst (go n)
  where go 0 = (0, 1)
        go k = let (a, b) = go (k - 1) in (b, a + b)

power :: Integer -> Int -> Integer
power b e = b ^ e

digitSum :: Integer -> Int
digitSum 0 = 0
digitSum n = fromInteger (n `mod` 10) + digitSum (n `div` 10)

isqrt :: Integer -> Integer
isqrt n = go n
  where go x = let y = (x + n `div` x) `div` 2 in if y >= x then x else go y

main :: IO ()
main = do
  print (factorial 30)
  print (length (show (factorial 200)), digitSum (factorial 100))
  print (fibonacci 150)
  print (power 2 100, power 3 50, power (-7) 21)
  let a = power 10 40 + 12345
      b = power 10 20 + 1
  print (a `div` b, a `mod` b, a `quot` (negate b), a `rem` (negate b))
  print (divMod (negate a) b, quotRem (negate a) b)
  print (gcd (factorial 40) (power 2 70), lcm 123456789012 (987654321098 :: Integer))
  print (isqrt (power 10 30), isqrt 99999999999999999999)
  print (compare (power 2 64) (power 4 32), power 2 64 - power 4 32, signum (negate (power 5 30)))
  print (read "123456789012345678901234567890" + (1 :: Integer))
  print (toInteger (12345 :: Int) * 3, fromInteger (power 2 10) :: Int)
  print (sum (map toInteger [1 .. 1000 :: Int]), product [1 .. 25 :: Integer] `div` product [1 .. 23])
