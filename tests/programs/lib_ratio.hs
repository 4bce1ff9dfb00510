-- The Ratio library: construction in lowest terms, arithmetic, and the
-- simplest rational near a number.
import Ratio

main :: IO ()
main = do
  let r = 6 % 8 :: Rational
  print (r, numerator r, denominator r, 3 % (-6) :: Ratio Int, (-3) % (-6) :: Ratio Int)
  print (r + 1 % 4, r - 1, r * r, r / (3 % 2))
  print (recip r, negate r, abs (-r), signum (-r))
  print (compare (1 % 3) (1 % 2 :: Rational), 2 % 4 == (1 % 2 :: Rational), max (1 % 3) (2 % 7 :: Rational))
  print (truncate (7 % 2 :: Rational) :: Int, floor ((-7) % 2 :: Rational) :: Int, round (5 % 2 :: Rational) :: Int)
  print (round (7 % 2 :: Rational) :: Int, ceiling (1 % 3 :: Rational) :: Int, properFraction ((-7) % 3 :: Rational) :: (Int, Rational))
  print (toRational (0.75 :: Double), fromRational (3 % 8) :: Double, toRational (5 :: Int))
  print (sum [1 % n | n <- [1 .. 6]] :: Rational, product [n % (n + 1) | n <- [1 .. 9]] :: Rational)
  print (approxRational (0.3333 :: Double) 0.001, approxRational (3.14159 :: Double) 0.01, approxRational (2.5 :: Double) 0)
  print (approxRational ((-0.75) :: Double) 0.1, approxRational (0 :: Double) 1, approxRational (10 :: Double) 0.5)
  print (numerator (12345678901234567890 % 9876543210 :: Rational), denominator (2 ^ 70 % 6 ^ 20 :: Rational))
  print (read "3 % 12" :: Rational, [1 % 2, 1 .. 3 :: Rational])
