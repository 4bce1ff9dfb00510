-- Its type check makes the dictionary of Show (Int, Bool), an instance of
-- the prelude's, and then fails: the dictionary was never completed, and
-- no later use of the instance may find it.
module Unfinished where

f :: (Int, Bool) -> String
f p = show p

g :: Int
g = 'x'
