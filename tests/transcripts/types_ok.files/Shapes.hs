module Shapes where

-- A class with a superclass and a default method.
class Show a => Shape a where
    area      :: a -> Double
    perimeter :: a -> Double
    describe  :: a -> String
    describe x = show x ++ " of area " ++ show (area x)

data Circle = Circle Double deriving (Eq, Show)

-- Labelled fields.
data Rect = Rect { width :: Double, height :: Double } deriving (Eq, Ord, Show)

instance Shape Circle where
    area (Circle r)      = pi * r * r
    perimeter (Circle r) = 2 * pi * r

instance Shape Rect where
    area r               = width r * height r
    perimeter (Rect w h) = 2 * (w + h)
    describe r           = "a rectangle " ++ show (width r) ++ " wide"

-- An instance with a context.
data Pair a = Pair a a deriving (Eq, Show)

instance Shape a => Shape (Pair a) where
    area (Pair x y)      = area x + area y
    perimeter (Pair x y) = perimeter x + perimeter y

totalArea :: Shape a => [a] -> Double
totalArea = sum . map area

unitSquare = Rect { width = 1, height = 1 }

-- Mutually recursive bindings without signatures.
isEven 0 = True
isEven n = isOdd (n - 1)
isOdd 0  = False
isOdd n  = isEven (n - 1)

-- Local definitions.
stats xs = (total, count, mean)
  where total = sum xs
        count = length xs
        mean  = total / fromIntegral count

square x = x * x

pairUp :: a -> b -> (a, b)
pairUp x y = (x, y)

compose3 f g h = f . g . h

-- A declared context keeps its order.
describeIf :: (Shape a, Eq b) => b -> b -> a -> String
describeIf x y s = if x == y then describe s else ""
