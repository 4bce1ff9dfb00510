-- The standard prelude's showing and reading, tuples, functions and monads.
module Main where

main :: IO ()
main = do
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
