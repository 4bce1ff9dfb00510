-- The Monad library in the list, Maybe and IO monads.
import Monad

safeDiv :: Int -> Int -> Maybe Int
safeDiv _ 0 = Nothing
safeDiv a b = Just (a `div` b)

main :: IO ()
main = do
  print (join [[1, 2], [], [3 :: Int]], join (Just (Just 'j')), join (Just (Nothing :: Maybe Int)))
  print ([ (x, y) | x <- [1 .. 4 :: Int], y <- "ab", x > 2 ], do { x <- [1 .. 6 :: Int]; guard (even x); return x })
  when True (putStrLn "when True")
  when False (putStrLn "when False")
  unless False (putStrLn "unless False")
  print (ap [(+ 1), (* 2)] [10, 20 :: Int], ap (Just length) (Just "four"))
  print (msum [Nothing, Just 'a', Just 'b'], msum [[1], [2, 3 :: Int]], msum ([] :: [Maybe Int]))
  print (filterM (\x -> if x > 0 then Just (even x) else Nothing) [1, 2, 3, 4 :: Int])
  print (filterM (\x -> if x > 0 then Just (even x) else Nothing) [2, -1 :: Int])
  print (filterM (const [True, False]) "ab")
  print (mapAndUnzipM (\x -> Just (x, x * x)) [1, 2, 3 :: Int])
  print (zipWithM safeDiv [10, 20, 30] [2, 5, 3], zipWithM safeDiv [1, 2] [1, 0])
  zipWithM_ (\i s -> putStrLn (show i ++ ": " ++ s)) [1 :: Int ..] ["one", "two"]
  total <- foldM (\acc x -> do { putStrLn ("add " ++ show x); return (acc + x) }) 0 [1, 2, 3 :: Int]
  print total
  print (foldM safeDiv 1000 [2, 5, 10], foldM safeDiv 1000 [2, 0, 10])
  print (liftM (+ 1) (Just (1 :: Int)), liftM2 (,) "ab" "xy", liftM3 (\a b c -> a + b + c) (Just 1) (Just 2) (Just (3 :: Int)))
  print (liftM4 (\a b c d -> [a, b, c, d]) "a" "b" "c" "d", liftM5 (\a b c d e -> a * b * c * d * e) [1] [2] [3] [4] [5, 6 :: Int])
  r <- liftM length getLine
  print r
