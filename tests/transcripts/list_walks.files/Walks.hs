-- Elements whose relations are their own, over the representation of
-- Char and Int.
module Walks where

newtype Down = Down Char deriving Show

instance Eq Down where
  Down a == Down b = a == b

instance Ord Down where
  compare (Down a) (Down b) = compare b a

data Parity = Parity Int deriving Show

instance Eq Parity where
  Parity a == Parity b = even a == even b
