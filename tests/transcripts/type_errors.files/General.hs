module General where

same :: a -> a
same x = not x
