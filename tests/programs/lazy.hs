-- Laziness: infinite lists, knot-tying definitions, lazy patterns, and
-- values that are never demanded.
module Main where

primes :: [Int]
primes = sieve [2 ..]
  where sieve (p : xs) = p : sieve [ x | x <- xs, x `mod` p /= 0 ]

fibs :: [Integer]
fibs = 0 : 1 : zipWith (+) fibs (tail fibs)

hamming :: [Integer]
hamming = 1 : merge3 (map (* 2) hamming) (map (* 3) hamming) (map (* 5) hamming)
  where merge3 a b c = merge a (merge b c)
        merge xx@(x : xs) yy@(y : ys)
          | x < y     = x : merge xs yy
          | x > y     = y : merge xx ys
          | otherwise = x : merge xs ys

triangles :: [Int]
triangles = scanl1 (+) [1 ..]

collatz :: Int -> [Int]
collatz = takeWhile (/= 1) . iterate (\n -> if even n then n `div` 2 else 3 * n + 1)

-- The running minimum is found in the same pass that uses it.
replaceWithMin :: [Int] -> [Int]
replaceWithMin xs = ys
  where (m, ys) = go xs
        go []       = (maxBound, [])
        go (z : zs) = let (m', zs') = go zs in (min z m', m : zs')

splitEvens :: [Int] -> ([Int], [Int])
splitEvens = foldr (\x ~(es, os) -> if even x then (x : es, os) else (es, x : os)) ([], [])

ones :: [Int]
ones = 1 : ones

main :: IO ()
main = do
  print (take 15 primes)
  print (takeWhile (< 200) (dropWhile (< 150) primes))
  print (take 12 fibs, fibs !! 90)
  print (take 20 hamming)
  print (take 10 triangles, head (filter (> 1000) triangles))
  print (collatz 27 !! 10, length (collatz 27))
  print (replaceWithMin [5, 3, 8, 1, 9, 2])
  print (take 5 (fst (splitEvens [1 ..])), take 5 (snd (splitEvens [1 ..])))
  print (take 3 (cycle "ab"), take 4 (repeat 'z'), sum (take 100 ones))
  print (fst (42, undefined :: Int), length [undefined, undefined :: Int])
  let xs = 1 : map (* 2) xs
  print (take 11 xs)
  print (zip [1 :: Int ..] "lazy", lookup 3 (zip [1 ..] (words "one two three four")))
