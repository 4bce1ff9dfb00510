module B where

b :: Int
b = 2
