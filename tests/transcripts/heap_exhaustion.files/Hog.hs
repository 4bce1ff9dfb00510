-- More heap than there is: in an expression, and in constants that keep
-- what they computed; and names that must still work afterwards.
module Hog where

hog :: Int
hog = length xs + sum xs where xs = [1 .. 30000]

big :: [Int]
big = [1 .. 12000]

greeting :: String
greeting = "still here"
