-- Histograms with accumArray: letters of a text, digits of a pseudo-random
-- sequence, and a two-dimensional table of pairs; then the same counts
-- updated with accum and (//).
module Main where

import Array

text :: String
text = "The quick brown fox jumps over the lazy dog while the cat sleeps \
       \in the warm afternoon sun and nobody minds at all"

isLetter :: Char -> Bool
isLetter c = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')

lower :: Char -> Char
lower c = if c >= 'A' && c <= 'Z' then toEnum (fromEnum c + 32) else c

letterCounts :: String -> Array Char Int
letterCounts s = accumArray (+) 0 ('a', 'z') [ (lower c, 1) | c <- s, isLetter c ]

-- A deterministic sequence whose steps stay within 16 bits.
randoms :: Int -> [Int]
randoms seed = tail (iterate (\x -> (x * 31 + 7) `mod` 1021) seed)

bar :: (Show a) => (a, Int) -> String
bar (k, n) = show k ++ " " ++ replicate n '*' ++ " " ++ show n

main :: IO ()
main = do
  let letters = letterCounts text
  mapM_ (putStrLn . bar) [ a | a@(_, n) <- assocs letters, n > 0 ]
  print (sum (elems letters), bounds letters)
  let digits = accumArray (+) 0 (0, 9) [ (x `mod` 10, 1) | x <- take 500 (randoms 7) ] :: Array Int Int
  mapM_ (putStrLn . bar) (assocs digits)
  -- the values collected per bucket, in the order they came
  let buckets = accumArray (flip (:)) [] (0, 4) [ (x `mod` 5, x) | x <- take 20 (randoms 3) ] :: Array Int [Int]
  print (fmap reverse buckets)
  -- pairs of dice throws, counted in a table indexed by pairs
  let throws = take 600 (map (\x -> x `mod` 6 + 1) (randoms 11))
      pairs = zip throws (drop 1 throws)
      table = accumArray (+) 0 ((1, 1), (6, 6)) [ (p, 1) | p <- pairs ] :: Array (Int, Int) Int
  mapM_ (\i -> putStrLn (unwords [ show (table ! (i, j)) | j <- [1 .. 6] ])) [1 .. 6]
  print (sum (elems table), maximum (elems table), length (indices table))
  -- accum adds a second text's letters to the first counts; (//) resets two
  let more = accum (+) letters [ (c, 1) | c <- "zzz quiz" , isLetter c ]
  print (more ! 'z', more ! 'q', letters ! 'z')
  print (more // [('z', 0), ('q', 0)] ! 'z', more ! 'z')
  -- a histogram indexed by Bool and one by Ordering
  print (accumArray (+) 0 (False, True) [ (even x, 1) | x <- take 100 (randoms 5) ] :: Array Bool Int)
  print (accumArray (+) 0 (LT, GT) [ (compare x 500, 1) | x <- take 100 (randoms 5) ] :: Array Ordering Int)
  -- ixmap reverses the digit counts
  print (elems (ixmap (0, 9) (9 -) digits))
