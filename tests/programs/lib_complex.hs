-- The Complex library with values whose results are exact in any
-- floating-point precision.
import Complex

main :: IO ()
main = do
  let z = 3 :+ 4 :: Complex Double
      w = 1 :+ (-2) :: Complex Double
  print (z, w, realPart z, imagPart w, conjugate z)
  print (z + w, z - w, z * w, z / (0 :+ 1), negate w)
  print (magnitude z, abs z, signum (0 :+ 2 :: Complex Double), signum (0 :: Complex Double))
  print (phase (1 :+ 0 :: Complex Double), phase (0 :+ 0 :: Complex Double), polar (2 :+ 0 :: Complex Double))
  print (mkPolar 2 0 :: Complex Double, cis 0 :: Complex Double, fromInteger 7 :: Complex Double, 2.5 :: Complex Double)
  print (sqrt ((-4) :+ 0) :: Complex Double, sqrt (0 :+ 0) :: Complex Double, sqrt (9 :+ 0) :: Complex Double)
  print (sqrt (3 :+ 4) :: Complex Double, sqrt (3 :+ (-4)) :: Complex Double, sqrt ((-3) :+ 4) :: Complex Double)
  print (exp (0 :+ 0) :: Complex Double, log (1 :+ 0) :: Complex Double, sin (0 :+ 0) :: Complex Double, cos (0 :+ 0) :: Complex Double)
  print (z == 3 :+ 4, z == w, sum [1 :+ 1, 2 :+ 2, 3 :+ 3 :: Complex Double], (2 :+ 0) ^ 3 :: Complex Double)
  print (read "1.5 :+ (-2.0)" :: Complex Double, showsPrec 7 z "", [Just (1 :+ 2 :: Complex Float)])
