module C where

c :: Int
c = 3
