-- The Complex library: complex numbers in rectangular form over a
-- floating-point type, with both parts evaluated when the number is.
-- tan, tanh and the inverse hyperbolic functions are the class's own
-- definitions, which hold for complex arguments as they stand.
module Complex (
    Complex((:+)), realPart, imagPart, conjugate,
    mkPolar, cis, polar, magnitude, phase
  ) where

infix 6 :+

data RealFloat a => Complex a = !a :+ !a

realPart, imagPart :: RealFloat a => Complex a -> a
realPart (x :+ _) = x
imagPart (_ :+ y) = y

conjugate :: RealFloat a => Complex a -> Complex a
conjugate (x :+ y) = x :+ negate y

mkPolar :: RealFloat a => a -> a -> Complex a
mkPolar r t = (r * cos t) :+ (r * sin t)

cis :: RealFloat a => a -> Complex a
cis t = cos t :+ sin t

polar :: RealFloat a => Complex a -> (a, a)
polar z = (magnitude z, phase z)

magnitude :: RealFloat a => Complex a -> a
magnitude (x :+ y) = sqrt (x * x + y * y)

-- The angle in (-pi, pi]; 0 for 0.
phase :: RealFloat a => Complex a -> a
phase (x :+ y) = if x == 0 && y == 0 then 0 else atan2 y x

instance RealFloat a => Eq (Complex a) where
    (x :+ y) == (x' :+ y') = x == x' && y == y'

instance RealFloat a => Show (Complex a) where
    showsPrec d (x :+ y) = showParen (d > 6) (showsPrec 7 x . showString " :+ " . showsPrec 7 y)

instance (RealFloat a, Read a) => Read (Complex a) where
    readsPrec d = readParen (d > 6)
                    (\r -> [ (x :+ y, u) | (x, s) <- readsPrec 7 r, (":+", t) <- lex s, (y, u) <- readsPrec 7 t ])

instance RealFloat a => Num (Complex a) where
    (x :+ y) + (x' :+ y') = (x + x') :+ (y + y')
    (x :+ y) - (x' :+ y') = (x - x') :+ (y - y')
    (x :+ y) * (x' :+ y') = (x * x' - y * y') :+ (x * y' + y * x')
    negate (x :+ y)       = negate x :+ negate y
    abs z                 = magnitude z :+ 0
    signum z@(x :+ y)     = if x == 0 && y == 0 then 0 else (x / r) :+ (y / r)
      where r = magnitude z
    fromInteger n         = fromInteger n :+ 0
    fromInt n             = fromInt n :+ 0

instance RealFloat a => Fractional (Complex a) where
    (x :+ y) / (x' :+ y') = ((x * x' + y * y') / d) :+ ((y * x' - x * y') / d)
      where d = x' * x' + y' * y'
    fromRational r        = fromRational r :+ 0

instance RealFloat a => Floating (Complex a) where
    pi             = pi :+ 0
    exp (x :+ y)   = (ex * cos y) :+ (ex * sin y)
      where ex = exp x
    log z          = log (magnitude z) :+ phase z
    -- The root with a non-negative real part, its imaginary part taking
    -- the sign of z's.
    sqrt z@(x :+ y)
      | x == 0 && y == 0 = 0
      | otherwise        = if x < 0 then v :+ (if y < 0 then negate u else u) else u :+ (if y < 0 then negate v else v)
      where u = sqrt ((magnitude z + abs x) / 2)
            v = abs y / (u * 2)
    sin (x :+ y)   = (sin x * cosh y) :+ (cos x * sinh y)
    cos (x :+ y)   = (cos x * cosh y) :+ negate (sin x * sinh y)
    sinh (x :+ y)  = (cos y * sinh x) :+ (sin y * cosh x)
    cosh (x :+ y)  = (cos y * cosh x) :+ (sin y * sinh x)
    asin z         = primTimesMinusI (log (primTimesI z + sqrt (1 - z * z)))
    acos z         = primTimesMinusI (log (z + primTimesI (sqrt (1 - z * z))))
    atan z         = primTimesMinusI (log ((1 + primTimesI z) / sqrt (1 + z * z)))

-- Multiplication by i and by -i, as a swap of the parts.
primTimesI, primTimesMinusI :: RealFloat a => Complex a -> Complex a
primTimesI (x :+ y)      = negate y :+ x
primTimesMinusI (x :+ y) = y :+ negate x
