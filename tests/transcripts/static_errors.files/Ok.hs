module Ok where

data Shape = Circle Int | Square Int deriving (Eq, Show)

area :: Shape -> Int
area (Circle r) = 3 * r * r
area (Square s) = s * s
