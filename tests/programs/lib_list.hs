-- The List library: searching, sets, grouping, sorting, generic counts
-- and the longer zips, with the empty and one-element cases.
import List

main :: IO ()
main = do
  print (elemIndex 3 [1, 2, 3, 4, 3 :: Int], elemIndex 9 [1, 2 :: Int], elemIndices 'a' "banana")
  print (find even [1, 3, 4, 6 :: Int], find even [1, 3 :: Int], findIndex (> 2) [1, 2, 3 :: Int], findIndices odd [1, 2, 3 :: Int])
  print (nub [3, 1, 3, 2, 1 :: Int], nub ([] :: [Int]), nubBy (\a b -> a `mod` 3 == b `mod` 3) [1 .. 7 :: Int])
  print (delete 'a' "banana", delete 'z' "abc", "mississippi" \\ "miss", [1, 2, 3] \\ ([] :: [Int]))
  print (union "abcb" "bdde", intersect [1, 2, 2, 3, 4] [2, 4, 6 :: Int], unionBy (\a b -> a == b) [1 :: Int] [])
  print (intersperse ',' "abc", intersperse ',' "", intersperse ',' "x")
  print (transpose ["abc", "d", "ef"], transpose ([] :: [String]), transpose ["", "ab"])
  print (partition even [1 .. 10 :: Int], group "aabbbcd", group "", groupBy (\a b -> a <= b) [1, 2, 3, 2, 5, 1 :: Int])
  print (inits "abc", tails "abc", inits "", tails "")
  print (isPrefixOf "ab" "abc", isPrefixOf "abc" "ab", isSuffixOf "bc" "abc", isSuffixOf "" "x")
  print (mapAccumL (\a x -> (a + x, a * x)) 0 [1, 2, 3 :: Int], mapAccumR (\a x -> (a + x, a * x)) 0 [1, 2, 3 :: Int])
  print (sort [5, 2, 8, 1, 9, 3 :: Int], sort "", sort "z", sortBy (\a b -> compare b a) [3, 1, 2 :: Int])
  print (sortBy (\(a, _) (b, _) -> compare a b) [(2, 'a'), (1, 'b'), (2, 'c'), (1, 'd') :: (Int, Char)])
  print (insert 4 [1, 3, 5, 7 :: Int], insert 0 [] :: [Int], insertBy (\a b -> compare b a) 4 [7, 5, 3, 1 :: Int])
  print (maximumBy (\a b -> compare (snd a) (snd b)) [(1, 'a'), (2, 'c'), (3, 'b') :: (Int, Char)],
         minimumBy (\a b -> compare (length a) (length b)) ["abc", "d", "ef"])
  print (genericLength "abcd" :: Integer, genericTake (2 :: Integer) "abcd", genericDrop (3 :: Integer) "abcd")
  print (genericSplitAt (1 :: Integer) "xyz", genericIndex "abc" (2 :: Integer), genericReplicate (3 :: Integer) 'q')
  print (zip4 [1, 2 :: Int] "ab" [True, False] "xyz", zipWith5 (\a b c d e -> a + b + c + d + e) [1] [2] [3] [4] [5 :: Int])
  print (zipWith7 (\a b c d e f g -> [a, b, c, d, e, f, g]) "a" "b" "c" "d" "e" "f" "gh", zip5 "a" "b" "c" "d" "")
  print (unzip4 [(1 :: Int, 'a', True, "x"), (2, 'b', False, "y")])
  let (as, bs, cs, ds, es, fs, gs) = unzip7 [(1 :: Int, 'a', True, "x", 2 :: Int, 'b', False), (3, 'c', True, "y", 4, 'd', True)]
  print (as, bs, cs, ds)
  print (es, fs, gs)
  print (take 5 (unfoldr (\n -> Just (n, n * 2)) (1 :: Int)), unfoldr (\n -> if n == 0 then Nothing else Just (n, n - 1)) (3 :: Int))
  -- lazy enough for infinite lists where the answer is finite
  print (take 3 (nub (cycle [1, 2, 3 :: Int])), take 4 (intersperse 0 [1 :: Int ..]), isPrefixOf [1, 2] [1 :: Int ..])
