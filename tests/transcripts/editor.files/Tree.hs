module Tree where

data T
  = T Int
  | Leaf

size :: T -> Int
size (T n) = n
size Leaf  = 0
