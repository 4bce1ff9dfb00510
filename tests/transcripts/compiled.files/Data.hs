-- Data types, records and their update, strict fields, newtypes, a
-- constructor class with a default member, an overloaded tree.
module Data where

data Tree a = Leaf | Node (Tree a) a (Tree a)
data Person = Person { name :: String, age :: Int } | Nobody deriving Show
data Pair = Pair !Int Int
newtype Wrap = Wrap Int

insert :: Ord a => a -> Tree a -> Tree a
insert x Leaf = Node Leaf x Leaf
insert x t@(Node l y r)
  | x < y = Node (insert x l) y r
  | x > y = Node l y (insert x r)
  | otherwise = t

toList :: Tree a -> [a]
toList Leaf = []
toList (Node l x r) = toList l ++ [x] ++ toList r

class Container f where
  empty :: f a
  add :: a -> f a -> f a
  fromL :: [a] -> f a
  fromL = foldr add empty

instance Container Tree where
  empty = Leaf
  add x t = Node Leaf x t

size :: Tree a -> Int
size Leaf = 0
size (Node l _ r) = size l + 1 + size r

older p = p { age = age p + 1 }
pairFirst (Pair a _) = a
unwrap (Wrap n) = n
