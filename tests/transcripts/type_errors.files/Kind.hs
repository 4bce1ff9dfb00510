module Kind where

data Box = Box (Maybe Maybe)
