-- Program errors of every kind: a pattern that does not match, a guard
-- that falls through, a member without a definition, an error inside a
-- printed structure and at the end of a string.
module Errs where

data Shape = Circle Int | Square Int deriving Show

area :: Shape -> Int
area (Circle r) = 3 * r * r

class Describe a where
  describe :: a -> String
  label :: a -> String

instance Describe Shape where
  describe s = "shape of area " ++ show (area s)

firstOf :: [a] -> a
firstOf (x:_) = x

safeDiv :: Int -> Int -> Int
safeDiv x y | y /= 0 = x `div` y

digits :: String
digits = "12" ++ error "no more digits"

shapes :: [Shape]
shapes = [Circle 1, Square (1 `div` 0), Circle 2]
