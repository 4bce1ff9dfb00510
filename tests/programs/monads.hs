-- The list and Maybe monads in do notation, list comprehensions, and IO
-- sequencing with mapM and results threaded through.
module Main where

pythagorean :: Int -> [(Int, Int, Int)]
pythagorean n = do
  a <- [1 .. n]
  b <- [a .. n]
  c <- [b .. n]
  if a * a + b * b == c * c then [(a, b, c)] else []

safeDiv :: Int -> Int -> Maybe Int
safeDiv _ 0 = Nothing
safeDiv x y = Just (x `div` y)

calc :: Int -> Int -> Int -> Maybe Int
calc a b c = do
  x <- safeDiv a b
  y <- safeDiv x c
  return (x + y)

lookupChain :: [(String, String)] -> String -> Maybe String
lookupChain env k = do
  v1 <- lookup k env
  v2 <- lookup v1 env
  lookup v2 env

comprehension :: [(Int, Char)]
comprehension = [ (n, c) | n <- [1 .. 4], even n, c <- "xy" ]

nested :: [[Int]]
nested = [ [ x * y | y <- [1 .. x] ] | x <- [1 .. 4] ]

firstJusts :: [Maybe Int] -> [Int]
firstJusts ms = [ x | Just x <- ms ]

main :: IO ()
main = do
  print (pythagorean 20)
  print (calc 100 5 2, calc 1 0 2, calc 7 2 0)
  let env = [("a", "b"), ("b", "c"), ("c", "done")]
  print (lookupChain env "a", lookupChain env "b")
  print comprehension
  print nested
  print (firstJusts [Just 1, Nothing, Just 3])
  rs <- mapM (\x -> do print x
                       return (x * x)) [1, 2, 3 :: Int]
  print rs
  mapM_ (\(i, s) -> putStrLn (show i ++ " " ++ s)) (zip [1 :: Int ..] ["one", "two"])
  print (concat [[1], [2, 3], []] :: [Int], concatMap (replicate 2) "abc")
