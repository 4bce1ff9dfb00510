module Fields where

data Point = Point { px :: !Int, py :: Int }

origin = Point { py = 0 }
