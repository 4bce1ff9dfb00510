module Ok where

data Colour = Red | Green | Blue deriving (Eq, Show)

next :: Colour -> Colour
next Red   = Green
next Green = Blue
next Blue  = Red
