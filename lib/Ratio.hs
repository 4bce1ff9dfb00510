-- The Ratio library: rational numbers.  The type and its instances are the
-- Prelude's (Rational is Ratio Integer); a ratio is kept in lowest terms
-- with a positive denominator, so numerator and denominator read it off.
module Ratio (Ratio, Rational, (%), numerator, denominator, approxRational) where

import Prelude
import Prelude (Ratio((:%)), (%))

numerator, denominator :: Integral a => Ratio a -> a
numerator (x :% _)   = x
denominator (_ :% y) = y

-- The simplest rational (least denominator, then least numerator) within
-- eps of x.
approxRational :: RealFrac a => a -> a -> Rational
approxRational x eps = primSimplest (toRational x - e) (toRational x + e)
  where e = abs (toRational eps)

primSimplest :: Rational -> Rational -> Rational
primSimplest lo hi
  | lo > 0    = primSimplestAbove lo hi
  | hi < 0    = negate (primSimplestAbove (negate hi) (negate lo))
  | otherwise = 0

-- For 0 < lo <= hi: an integer in the interval is the answer; otherwise
-- both ends lie between q and q + 1, and the fractional parts' reciprocals
-- bound the rest as a continued fraction.
primSimplestAbove :: Rational -> Rational -> Rational
primSimplestAbove lo hi
  | lo == q'        = lo
  | q < floor hi    = fromInteger (q + 1)
  | otherwise       = q' + recip (primSimplestAbove (recip (hi - q')) (recip (lo - q')))
  where q  = floor lo
        q' = fromInteger q
