-- Sorting algorithms on lists, checked against each other.
module Main where

quicksort :: Ord a => [a] -> [a]
quicksort []       = []
quicksort (p : xs) = quicksort [ x | x <- xs, x < p ] ++ [p] ++ quicksort [ x | x <- xs, x >= p ]

mergesort :: Ord a => [a] -> [a]
mergesort xs
  | length xs <= 1 = xs
  | otherwise      = merge (mergesort front) (mergesort back)
  where (front, back) = splitAt (length xs `div` 2) xs

merge :: Ord a => [a] -> [a] -> [a]
merge [] ys = ys
merge xs [] = xs
merge (x : xs) (y : ys)
  | x <= y    = x : merge xs (y : ys)
  | otherwise = y : merge (x : xs) ys

insertionSort :: Ord a => [a] -> [a]
insertionSort = foldr insert []
  where insert x [] = [x]
        insert x (y : ys) | x <= y    = x : y : ys
                          | otherwise = y : insert x ys

selectionSort :: Ord a => [a] -> [a]
selectionSort [] = []
selectionSort xs = m : selectionSort (remove m xs)
  where m = minimum xs
        remove _ [] = []
        remove y (z : zs) | y == z    = zs
                          | otherwise = z : remove y zs

sorted :: Ord a => [a] -> Bool
sorted xs = and (zipWith (<=) xs (drop 1 xs))

-- A deterministic pseudo-random sequence whose steps stay within 16 bits.
randoms :: Int -> [Int]
randoms seed = tail (iterate next seed)
  where next x = (x * 33 + 7) `mod` 251

permutations :: [a] -> [[a]]
permutations []       = [[]]
permutations (x : xs) = concatMap (insertEverywhere x) (permutations xs)
  where insertEverywhere y []         = [[y]]
        insertEverywhere y (z : zs) = (y : z : zs) : map (z :) (insertEverywhere y zs)

main :: IO ()
main = do
  let xs = take 200 (randoms 42)
  print (take 20 xs)
  let results = [quicksort xs, mergesort xs, insertionSort xs, selectionSort xs]
  print (map sorted results)
  print (all (== (head results)) results)
  print (take 15 (quicksort xs), drop 190 (mergesort xs))
  print (mergesort (words "the quick brown fox jumps over the lazy dog"))
  print (quicksort "mississippi")
  print (length (permutations [1 .. 6 :: Int]), take 4 (permutations "abc"))
  print (all sorted (map insertionSort (permutations [3, 1, 2, 5, 4 :: Int])))
  print (mergesort [(2, 'b'), (1, 'z'), (2, 'a'), (1, 'c')])
