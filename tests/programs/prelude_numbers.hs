-- The standard prelude's numeric functions, enumerations and conversions.
module Main where

main :: IO ()
main = do
  -- numbers
  print (7 `div` 2, (-7) `div` 2, 7 `mod` (-2), (-7) `quot` 2)
  print ((-7) `rem` 2, divMod (-7) (2 :: Int), quotRem 7 (-2 :: Int))
  print (gcd 12 18 :: Int, lcm 4 6 :: Int, 2 ^ 10 :: Int, even (4 :: Int))
  print (odd (4 :: Int), signum (-3 :: Int), abs (-3 :: Int))
  print (negate 5 :: Int, subtract 3 10 :: Int, fromIntegral (300 :: Int) :: Integer, toInteger (-12 :: Int), fromInteger 42 :: Int)
  print (truncate (-2.5 :: Double) :: Int, round (2.5 :: Double) :: Int, round (3.5 :: Double) :: Int, round (-2.5 :: Double) :: Int)
  print (ceiling (2.1 :: Double) :: Int, floor (-2.1 :: Double) :: Int, properFraction (3.75 :: Double) :: (Int, Double))
  print (1.5 :: Double, 2 / 4 :: Double, fromIntegral (3 :: Int) / (2 :: Double), 100 :: Double, sqrt 16 :: Double)
  print (minimum [2.5, 1.5 :: Double], max 1 (2 :: Integer), compare 1 (2 :: Int), compare "b" "a", max "ab" "b")
  -- enumerations
  print ([1, 3 .. 11 :: Int], [10, 8 .. 1 :: Int], ['a' .. 'e'], ['a', 'c' .. 'i'])
  print ([5 .. 1 :: Int], take 3 [2 :: Integer ..])
  print (succ 'a', pred (10 :: Int), fromEnum 'A', toEnum 66 :: Char)
  print ([LT ..], succ False, [minBound .. maxBound :: Bool])
