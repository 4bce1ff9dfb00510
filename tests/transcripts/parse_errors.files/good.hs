module Good where

f x = case x of
  0 -> 1
  n -> n * f (n - 1)
