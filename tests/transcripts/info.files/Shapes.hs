module Shapes where

infixr 5 :+:

data Shape = Circle Float | Rect { width :: Float, height :: Float }
             deriving (Eq, Show)
newtype Name = Name String
type Pair a = (a, a)
data Chain a = End | a :+: Chain a

class (Eq a, Show a) => Named a where
  label :: a -> String

class Sized a where
  size    :: a -> Int
  scaleBy :: Num b => b -> a -> a

instance Sized Shape where
  size _ = 1
  scaleBy _ s = s

area :: Shape -> Float
area (Circle r)   = 3 * r * r
area (Rect w h)   = w * h
