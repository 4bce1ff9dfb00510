module Deriving where

data Fun = Fun (Int -> Int) deriving (Show)
