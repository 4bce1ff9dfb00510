module Monads where

-- A constructor class instance of the user's own.
newtype State s a = State (s -> (a, s))

instance Monad (State s) where
    return x      = State (\s -> (x, s))
    State m >>= k = State (\s -> let (a, s') = m s
                                     State m' = k a
                                 in m' s')

runState :: State s a -> s -> (a, s)
runState (State m) s = m s

get     = State (\s -> (s, s))
put s   = State (\_ -> ((), s))
modify f = get >>= \s -> put (f s)

tick :: State Int Int
tick = do n <- get
          put (n + 1)
          return n

data Tree a = Leaf | Node (Tree a) a (Tree a) deriving (Eq, Show)

instance Functor Tree where
    fmap f Leaf         = Leaf
    fmap f (Node l x r) = Node (fmap f l) (f x) (fmap f r)

label Leaf         = return Leaf
label (Node l x r) = do l' <- label l
                        n  <- tick
                        r' <- label r
                        return (Node l' (n, x) r')

insert :: Ord a => a -> Tree a -> Tree a
insert x Leaf = Node Leaf x Leaf
insert x t@(Node l y r)
  | x < y     = Node (insert x l) y r
  | x > y     = Node l y (insert x r)
  | otherwise = t

toList Leaf         = []
toList (Node l x r) = toList l ++ [x] ++ toList r

sortBy' xs = toList (foldr insert Leaf xs)
