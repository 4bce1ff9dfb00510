-- Values shown by derived Show instances and by the built-in printer:
-- nested data, records, infix constructors and negative numbers.
module Shows where

infixr 5 :>
infixl 6 :+
infix 4 `Same`

data Tree a = Leaf | Node (Tree a) a (Tree a) deriving Show
data Stream = Int :> Stream | End deriving Show
data Sum = Sum :+ Sum | Lit Int deriving Show
data Pair = Int `Same` Int deriving Show
data Plain = Plain Int Int deriving Show
data Loose = Int :=: Int deriving Show
data R = R { a :: Int, b :: Maybe Int } deriving (Show, Read, Eq)
newtype Wrap = Wrap [Maybe Int] deriving Show
data Colour = Red | Green deriving (Show, Eq, Ord, Enum, Bounded)

tree :: Tree Int
tree = Node (Node Leaf (-1) Leaf) 2 (Node Leaf 3 Leaf)
