-- The standard prelude's list functions, laziness included.
module Main where

main :: IO ()
main = do
  -- lists
  print (take 5 [1 ..], take (-1) "abc", drop 2 "abcde", drop 9 "ab", splitAt 2 [1, 2, 3 :: Int])
  print (span even [2, 4, 5, 6 :: Int], break (== ' ') "hello world", takeWhile (< 3) [1 .. 10 :: Int])
  print (dropWhile (/= 'l') "hello", filter odd [1 .. 10 :: Int], reverse "stressed")
  print (head "xyz", last "xyz", init "xyz", tail "xyz")
  print (null [], null "a", length "four", "abcd" !! 2)
  print (zip [1 ..] "abc", zip3 "ab" [True, False] [(), ()], unzip [(1, 'a'), (2, 'b') :: (Int, Char)])
  print (unzip3 [(1, 'x', True), (2, 'y', False) :: (Int, Char, Bool)], zipWith3 (\a b c -> a + b * c) [1, 2] [3, 4] [5, 6 :: Int])
  print (lookup 2 [(1, "one"), (2, "two")], elem 3 [1, 2, 3 :: Int], notElem 'z' "abc")
  print (foldl (-) 10 [1, 2, 3 :: Int], foldr (-) 10 [1, 2, 3 :: Int], foldl1 max [3, 1, 4 :: Int], foldr1 (-) [10, 4, 3 :: Int])
  print (scanl (+) 0 [1, 2, 3 :: Int], scanr (+) 0 [1, 2, 3 :: Int], scanl1 (*) [1 .. 5 :: Int], scanr1 max [3, 1, 4, 1 :: Int])
  print (take 4 (iterate (* 3) 1 :: [Int]), until (> 100) (* 2) (1 :: Int), replicate 3 'x', take 5 (cycle [1, 2 :: Int]))
  print (concat ["ab", "", "cd"], concatMap show [1, 2, 3 :: Int], and [], or [False, True])
  print (any even [1, 3 :: Int], all odd [1, 3 :: Int])
  print (sum [1 .. 100 :: Int], product [1 .. 7 :: Int], maximum "hello", minimum [3, 1, 2 :: Int])
  print (lines "one\ntwo\n\nthree", unlines ["a", "b"], words " a  b\tc\nd ", unwords ["x", "y", "z"])
