module Members where

-- The instance's member must have the type the class gives it.
class Sized a where
    size :: a -> Int

instance Sized Bool where
    size b = if b then "one" else "zero"
