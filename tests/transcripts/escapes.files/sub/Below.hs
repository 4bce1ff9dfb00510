module Below where

below :: Int
below = 2
