-- Most of the forms the checker handles: derived instances of every class,
-- records, constructor classes with defaults, operators with fixities,
-- comprehensions, guards, n+k and lazy patterns.  Run in the every-
-- allocation build too, where any cell held outside a root is lost.
module Forms where
infixr 5 :+

data Colour = Red | Green | Blue deriving (Eq, Ord, Enum, Bounded, Show, Read)
data P a = P { px :: a, py :: Int } deriving (Eq, Show, Read)
data T a = L | N (T a) a (T a) deriving (Eq, Ord, Show)
data Pr = Pr Int Colour deriving (Eq, Ord, Bounded, Show)
newtype W = W Int deriving (Eq, Show)
data E = Int :+ E | Z deriving (Show, Eq)
type Name = String

class Container f where
  empty :: f a
  insert :: a -> f a -> f a
  toL :: f a -> [a]
  size :: f a -> Int
  size = length . toL

instance Container [] where
  empty = []
  insert = (:)
  toL xs = xs

instance Container T where
  empty = L
  insert x t = N L x t
  toL L = []
  toL (N l x r) = toL l ++ [x] ++ toL r

upd :: P a -> P a
upd p = p { py = py p + 1 }

mk :: a -> P a
mk a = P { px = a, py = 0 }

sig = (show :: Int -> String) 3
ex1 = [ (c, fromEnum c) | c <- [minBound .. maxBound :: Colour] ]
ex2 = read "Green" :: Colour
ex3 = show (mk 'x', upd (mk True))
ex4 = size (insert 'a' (insert 'b' empty) :: T Char)
ex5 n | n < 0 = "neg" | otherwise = case n of { 0 -> "zero"; k -> show k }
ex6 = let go 0 acc = acc; go n acc = go (n - 1) (acc * n) in go 10 1
ex7 = do { x <- [1, 2, 3]; y <- "ab"; return (x, y) }
ex8 = [ (a, b) | a <- [Red ..], b <- [a .. Blue] ]
ex9 (x:xs) = x : ex9 [ y | y <- xs, y /= x ]
ex9 [] = []
ex10 = (1 :+ (2 :+ Z)) == Z
ex11 = \(a, b) ~(c, d) -> a + b + c + d
ex12 n@(_ + 1) = n
ex13 = [1.5, 2.0] ++ [fromIntegral (3 :: Int)]

-- Synonyms expanded while dictionaries are found, with exact and with
-- surplus arguments.
type Two a = (a, a)
type Str = [Char]
type M = Maybe
type Ei = Either
syn1 = show (("a", "b") :: Two Str) ++ show (Just 'x' :: M Char)
syn3 = show (Left 'c' :: Ei Char (Two Bool)) ++ show [Right (True, False) :: Ei Char (Two Bool)]
syn2 = (Just [1] :: M [Int]) == Nothing || (("p", "q") :: Two Str) < ("p", "r")
