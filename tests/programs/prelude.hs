-- The standard prelude's functions, each with a few arguments, laziness
-- included.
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
  -- numbers
  print (7 `div` 2, (-7) `div` 2, 7 `mod` (-2), (-7) `quot` 2)
  print ((-7) `rem` 2, divMod (-7) (2 :: Int), quotRem 7 (-2 :: Int))
  print (gcd 12 18 :: Int, lcm 4 6 :: Int, 2 ^ 10 :: Int, even (4 :: Int))
  print (odd (4 :: Int), signum (-3 :: Int), abs (-3 :: Int))
  print (negate 5 :: Int, subtract 3 10 :: Int, fromIntegral (300 :: Int) :: Integer, toInteger (-12 :: Int), fromInteger 42 :: Int)
  print (truncate (-2.5 :: Double) :: Int, round (2.5 :: Double) :: Int, round (3.5 :: Double) :: Int, round (-2.5 :: Double) :: Int)
  print (ceiling (2.1 :: Double) :: Int, floor (-2.1 :: Double) :: Int, properFraction (3.75 :: Double) :: (Int, Double))
  print (1.5 :: Double, 2 / 4 :: Double, fromIntegral (3 :: Int) / (2 :: Double), 100 :: Double, sqrt 16 :: Double)
  print (minimum [2.5, 1.5 :: Double], max 1 (2 :: Integer), compare 1 (2 :: Int), compare "b" "a", max "ab" "b")
  -- enumerations
  print ([1, 3 .. 11 :: Int], [10, 8 .. 1 :: Int], ['a' .. 'e'], ['a', 'c' .. 'i'])
  print ([5 .. 1 :: Int], take 3 [2 :: Integer ..])
  print (succ 'a', pred (10 :: Int), fromEnum 'A', toEnum 66 :: Char)
  print ([LT ..], succ False, [minBound .. maxBound :: Bool])
  -- showing and reading
  print (Just (-3 :: Int), [Left 1, Right 'x' :: Either Int Char], (Nothing :: Maybe Int), Just (Just (Left (2 :: Int) :: Either Int Bool)))
  print (show (-5 :: Int), showsPrec 11 (-5 :: Int) "", shows (12 :: Int) "!", showString "ab" "cd", showParen True (showChar 'x') "")
  print (show 'a', show '\n', show "q\"uote\\", show ['\t'])
  print (show (Just "s"), show [[1, 2], [3 :: Int]])
  print (read "42" :: Int, read " (-5) " :: Int, read "[(1,True),(2,False)]" :: [(Int, Bool)], read "Just (-2)" :: Maybe Int)
  print (read "\"str\\ning\"" :: String, read "'c'" :: Char, read "(1,'a',\"b\")" :: (Int, Char, String), read "  [ ]" :: [Int])
  print (reads "12 rest" :: [(Int, String)], lex "  hello world", lex "<= x", lex "'a' b", lex "123abc")
  print (read "123456789012345678901234567890" :: Integer, read "-77" :: Integer, show (2 ^ 70 :: Integer))
  -- tuples of four and five
  print ((1 :: Int, 'a', "b", True), (1 :: Int, 2 :: Int, 3 :: Int, 4 :: Int, 5 :: Int))
  print ((1, 2, 3, 4 :: Int) < (1, 2, 3, 5), (1, 'a', 'b', 'c', 'd') == (1 :: Int, 'a', 'b', 'c', 'd'), max (1, 2, 3, 4, 5) (1, 2, 4, 0, 0 :: Int))
  -- functions
  print (curry fst 1 (2 :: Int) :: Int, uncurry (+) (3, 4 :: Int), flip (-) 1 (10 :: Int), const 'k' ())
  print (id "same", (negate . abs) (-7 :: Int))
  print (maybe 0 (+ 1) (Just (5 :: Int)), maybe 0 (+ 1) Nothing :: Int, either length negate (Left "abc" :: Either String Int), fst ('f', 's'), snd ('f', 's'))
  print (((+ 1) $ 2) :: Int, asTypeOf 3 (4 :: Int), seq (1 :: Int) 'y', [x * y | x <- [1, 2, 3], y <- [10, 20 :: Int], x /= 2])
  -- monads
  print (return 3 >>= (\x -> [x, x + 1 :: Int]), [1, 2] >> "ab", mapM (\x -> if x > 0 then Just x else Nothing) [1, 2, 3 :: Int])
  print (mapM (\x -> if x > 0 then Just x else Nothing) [1, -2, 3 :: Int], fmap (* 2) (Just (4 :: Int)), fmap length ["ab", "c"])
  mapM_ print "ok"
  putStrLn (show (length (show (product [1 .. 50 :: Integer]))))
