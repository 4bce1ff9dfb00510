-- Arrays with faults in them, for the errors of the session.
module Arr where

import Array
import ST

squares :: Array Int Int
squares = listArray (1, 5) [ i * i | i <- [1 .. 5] ]

-- index 1 twice, index 2 never
twice :: Array Int Char
twice = array (1, 2) [(1, 'a'), (1, 'b')]

grid :: Array (Int, Char) Bool
grid = listArray ((0, 'a'), (1, 'c')) (cycle [True, False])

counter :: Int -> Int
counter n = runST (do
  v <- newVar 0
  mapM_ (\i -> readVar v >>= \x -> writeVar v $! x + i) [1 .. n]
  readVar v)
