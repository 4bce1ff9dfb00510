module Top where

top :: Int
top = 1
