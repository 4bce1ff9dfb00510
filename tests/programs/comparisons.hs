-- Every comparison of the types whose Eq and Ord members are primitives,
-- below, at and above, used directly and through functions overloaded on
-- Ord (so through the dictionaries too).
module Main where

relations :: Ord a => a -> a -> [Bool]
relations x y = [x == y, x /= y, x < y, x <= y, x > y, x >= y]

extremes :: Ord a => a -> a -> (a, a, Ordering)
extremes x y = (max x y, min x y, compare x y)

table :: (Ord a, Show a) => [a] -> [String]
table xs = [show x ++ " " ++ show y ++ ": " ++ show (relations x y) ++ " " ++ show (extremes x y)
           | x <- xs, y <- xs]

main :: IO ()
main = do
  mapM_ putStrLn (table [-3, 0, 7 :: Int])
  mapM_ putStrLn (table "a\255z")
  mapM_ putStrLn (table [-12345678901234567890, 0, 98765432109876543210 :: Integer])
  mapM_ putStrLn (table [-1.5, 0.25, 1000.0 :: Float])
  mapM_ putStrLn (table [-2.5, 0.5, 3.0 :: Double])
  -- direct uses, where the instance is known at the call
  print (maximum [3, 9, 2 :: Int], minimum "hello", maximum [2 ^ 70, 5 :: Integer])
  print ((1 :: Int) < 2 && 'b' >= 'a' && (2.0 :: Float) > 1 && (3 :: Integer) /= 4, max (1.5 :: Double) 2)
