-- Ints past 2^15 where the libraries take them: arrays indexed by such
-- Ints, the Ix operations on them, and positions in a file of 70000
-- characters.
module Main where

import Array
import IO
import System (getEnv)

main :: IO ()
main = do
  let a = listArray (100000, 100009) [ k * k | k <- [1 ..] ] :: Array Int Int
      h = accumArray (+) 0 (0, 6) [ (k `mod` 7, k) | k <- [40000 .. 40100] ] :: Array Int Int
  print (a ! 100009, bounds a, sum (elems a))
  print (elems h)
  print (index (-70000, 70000) 69999, inRange (40000, 50000) 45000, rangeSize (1, 1000000), take 3 (range (2147483645, 2147483647)))
  dir <- getEnv "TMPDIR"
  let file = dir ++ "/positions.txt"
  writeFile file [ toEnum (fromEnum 'a' + k `mod` 26) | k <- [0 .. 69999 :: Int] ]
  handle <- openFile file ReadMode
  hSeek handle AbsoluteSeek 69990
  p <- hGetPosn handle
  c <- hGetChar handle
  hSeek handle RelativeSeek 5
  c' <- hGetChar handle
  hSetPosn p
  c'' <- hGetChar handle
  size <- hFileSize handle
  print (c, c', c'', size)
  hClose handle
