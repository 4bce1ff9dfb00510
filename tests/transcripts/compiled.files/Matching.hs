-- Equations, guards that fall through, literal, (n+k), string, nested,
-- as- and lazy patterns, local definitions, lambdas, case, pattern bindings.
module Matching where

data Shape = Circle Float | Rect Float Float

classify :: Int -> String
classify 0 = "zero"
classify n | n < 0 = "negative"
           | n > 100 = "big"
classify 1 = "one"
classify _ = "some"

fact :: Int -> Int
fact 0 = 1
fact (n+1) = (n+1) * fact n

firstTwo :: [a] -> Maybe (a, a)
firstTwo (x:y:_) = Just (x, y)
firstTwo _ = Nothing

greeting :: String -> String
greeting "hello" = "hi"
greeting all@('h':rest) = all ++ "/" ++ rest
greeting s = s

sumSquares :: [Int] -> Int
sumSquares xs = go xs 0
  where go [] acc = acc
        go (y:ys) acc = go ys (acc + sq y)
        sq z = z * z

adder :: Int -> [Int] -> [Int]
adder n = map (\x -> x + n)

describe :: Shape -> String
describe s = case s of
  Circle r | r > 10 -> "large circle"
           | otherwise -> "circle"
  Rect w h | w == h -> "square"
  _ -> "rectangle"

(lo, hi) = (minimum xs, maximum xs) where xs = [3, 1, 4, 1, 5, 9, 2, 6]
[only] = "x"
[two] = "xy"
lazyFst ~(a, _) = 'k'
