-- Type classes: a hierarchy with superclasses and default methods,
-- instances for user types, lists and Maybe, overloaded functions with
-- constraints, and Show instances that use precedence.
module Main where

infixl 6 :+:
infixl 7 :*:

class Shape a where
  area      :: a -> Int
  perimeter :: a -> Int
  describe  :: a -> String
  describe x = "shape of area " ++ show (area x) ++ " and perimeter " ++ show (perimeter x)

data Rect = Rect Int Int
data Square = Square Int

instance Shape Rect where
  area (Rect w h) = w * h
  perimeter (Rect w h) = 2 * (w + h)

instance Shape Square where
  area (Square s) = s * s
  perimeter (Square s) = 4 * s
  describe s = "square: " ++ show (area s)

class Container f where
  empty  :: f a
  insert :: a -> f a -> f a
  toL    :: f a -> [a]

newtype Stack a = Stack [a]
newtype Queue a = Queue ([a], [a])

instance Container Stack where
  empty = Stack []
  insert x (Stack xs) = Stack (x : xs)
  toL (Stack xs) = xs

instance Container Queue where
  empty = Queue ([], [])
  insert x (Queue (f, b)) = Queue (f, x : b)
  toL (Queue (f, b)) = f ++ reverse b

fill :: Container f => [a] -> f a
fill = foldr insert empty

-- A vector type with its own arithmetic.
data V2 = V2 Int Int deriving (Eq, Ord)

instance Show V2 where
  showsPrec d (V2 x y) = showParen (d >= 10) (showString "V2 " . showsPrec 10 x . showChar ' ' . showsPrec 10 y)

instance Num V2 where
  V2 a b + V2 c d = V2 (a + c) (b + d)
  V2 a b - V2 c d = V2 (a - c) (b - d)
  V2 a b * V2 c d = V2 (a * c) (b * d)
  negate (V2 a b) = V2 (negate a) (negate b)
  abs (V2 a b)    = V2 (abs a) (abs b)
  signum (V2 a b) = V2 (signum a) (signum b)
  fromInteger n   = V2 (fromInteger n) (fromInteger n)

class (Eq a, Show a) => Pretty a where
  pretty :: a -> String
  pretty x = "<" ++ show x ++ ">"

instance Pretty Bool
instance Pretty Int where
  pretty n = replicate n '*'
instance Pretty a => Pretty [a] where
  pretty xs = concatMap pretty xs
instance Pretty a => Pretty (Maybe a) where
  pretty Nothing  = "-"
  pretty (Just x) = pretty x

data Expr = Lit Int | Expr :+: Expr | Expr :*: Expr deriving (Show, Eq)

value :: Expr -> Int
value (Lit n)   = n
value (a :+: b) = value a + value b
value (a :*: b) = value a * value b

largest :: Ord a => [a] -> Maybe a
largest [] = Nothing
largest xs = Just (maximum xs)

main :: IO ()
main = do
  putStrLn (describe (Rect 3 4))
  putStrLn (describe (Square 5))
  print (sum (map area [Rect 1 2, Rect 3 4]) + area (Square 2))
  print (toL (fill [1, 2, 3 :: Int] :: Stack Int), toL (fill "abc" :: Queue Char))
  print (V2 1 2 + V2 10 20 * 2, negate (V2 3 (-4)), Just (V2 0 1))
  print (V2 1 2 < V2 1 3, maximum [V2 2 0, V2 1 9, V2 2 (-1)])
  putStrLn (pretty True ++ " " ++ pretty (3 :: Int) ++ " " ++ pretty [Just (2 :: Int), Nothing, Just 1])
  let e = Lit 1 :+: Lit 2 :*: Lit 3
  print e
  print (value e, e == e, Lit 1 :+: Lit 2 == Lit 2 :+: Lit 1)
  print (largest "haskell", largest ([] :: [Int]), largest [Just 3, Nothing, Just 7])
