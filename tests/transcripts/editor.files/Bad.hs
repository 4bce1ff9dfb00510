module Bad where

wrong :: Int
wrong = True
