-- do in Maybe and in lists, mutual recursion, local polymorphism, an
-- infinite list, derived instances of an enumeration.
module Monads where

data Colour = Red | Green | Blue deriving (Eq, Ord, Enum, Bounded, Show)

safeDiv :: Int -> Int -> Maybe Int
safeDiv _ 0 = Nothing
safeDiv a b = Just (a `div` b)

calc :: Int -> Int -> Int -> Maybe Int
calc a b c = do
  x <- safeDiv a b
  y <- safeDiv x c
  return (x + y)

firstJust :: [Maybe a] -> Maybe a
firstJust ms = do { (Just x : _) <- Just ms; return x }

evens :: [Int] -> [Int]
evens xs = do { x <- xs; if even x then [x] else [] }

isEven, isOdd :: Int -> Bool
isEven 0 = True
isEven n = isOdd (n - 1)
isOdd 0 = False
isOdd n = isEven (n - 1)

both :: (Int, Bool)
both = let twice f = f . f in (twice (+1) 0, twice not True)

primes :: [Int]
primes = sieve [2..] where sieve (p:ps) = p : sieve [q | q <- ps, q `mod` p /= 0]
