module Spaced where

spaced :: Int
spaced = 3
