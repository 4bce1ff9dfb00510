-- Mutable arrays and variables in state threads: a sieve of primes marked
-- in place, an in-place quicksort, and counters kept in variables.  Each
-- thread is run by runST and hands back an ordinary value.
module Main where

import Array
import ST

-- The primes up to n, crossed out in a mutable array of flags.
sieve :: Int -> [Int]
sieve n = [ i | (i, True) <- assocs flags ]
  where
    flags = runST (do
      a <- newArr (2, n) True
      let cross i = if i * i > n then return () else do
            p <- readArr a i
            if p then mapM_ (\j -> writeArr a j False) [i * i, i * i + i .. n] else return ()
            cross (i + 1)
      cross 2
      freezeArr a)

-- Quicksort in place on a mutable array (Lomuto partition).
sortList :: [Int] -> [Int]
sortList xs = elems (runST (do
    a <- newArr (0, n - 1) 0
    mapM_ (\(i, x) -> writeArr a i x) (zip [0 ..] xs)
    qsort a 0 (n - 1)
    freezeArr a))
  where n = length xs

qsort :: MutArr s Int Int -> Int -> Int -> ST s ()
qsort a lo hi
  | lo >= hi  = return ()
  | otherwise = do
      p <- partition a lo hi
      qsort a lo (p - 1)
      qsort a (p + 1) hi

partition :: MutArr s Int Int -> Int -> Int -> ST s Int
partition a lo hi = do
  pivot <- readArr a hi
  let loop i j
        | j >= hi   = do swap a i hi
                         return i
        | otherwise = do
            x <- readArr a j
            if x < pivot then do swap a i j
                                 loop (i + 1) (j + 1)
                         else loop i (j + 1)
  loop lo lo

swap :: MutArr s Int Int -> Int -> Int -> ST s ()
swap a i j = do
  x <- readArr a i
  y <- readArr a j
  writeArr a i y
  writeArr a j x

-- A deterministic sequence whose steps stay within 16 bits.
randoms :: Int -> [Int]
randoms seed = tail (iterate (\x -> (x * 31 + 7) `mod` 1021) seed)

-- The sum and the count of the elements of a list, kept in two variables.
sumAndCount :: [Int] -> (Int, Int)
sumAndCount xs = runST (do
  total <- newVar 0
  count <- newVar 0
  mapM_ (\x -> do t <- readVar total
                  writeVar total (t + x)
                  c <- readVar count
                  writeVar count (c + 1)) xs
  t <- readVar total
  c <- readVar count
  return (t, c))

-- A frozen copy keeps the values it had when the thread froze it.
frozenTwice :: ([Int], [Int])
frozenTwice = runST (do
  a <- newArr (1, 4) 0
  mapM_ (\i -> writeArr a i (i * i)) [1 .. 4]
  first <- freezeArr a
  writeArr a 2 100
  second <- freezeArr a
  return (elems first, elems second))

-- Counting the cycles of a permutation, marking visited places.
cycles :: [Int] -> Int
cycles perm = runST (do
  let n = length perm
      p = listArray (0, n - 1) perm
  seen <- newArr (0, n - 1) False
  count <- newVar 0
  let follow i = do
        s <- readArr seen i
        if s then return () else do
          writeArr seen i True
          follow (p ! i)
      start i = do
        s <- readArr seen i
        if s then return () else do
          c <- readVar count
          writeVar count (c + 1)
          follow i
  mapM_ start [0 .. n - 1]
  readVar count)

main :: IO ()
main = do
  let ps = sieve 1000
  print (length ps, take 15 ps, last ps)
  let xs = take 200 (randoms 17)
      sorted = sortList xs
  -- the elements first, in order: each is computed from the one before
  print (take 8 xs, length (filter even xs))
  print (take 12 sorted, drop 190 sorted)
  print (and (zipWith (<=) sorted (tail sorted)), length sorted)
  print (sortList [5, 3, 9, 1, 1, 0, 7], sortList [], sortList [42])
  print (sumAndCount [1 .. 200])
  print frozenTwice
  print (cycles [2, 0, 1, 4, 3, 5], cycles ([1 .. 8] ++ [0]), cycles [0 .. 9])
  print (runST (do v <- newVar 'a'
                   w <- newVar 'a'
                   return (sameVar v v, sameVar v w)))
