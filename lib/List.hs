-- The List library: searching, set operations on lists, grouping,
-- sorting, the generic versions of the Prelude's Int functions and the
-- longer zips.  The By forms take the equality or ordering to use; the
-- plain forms are the By forms at (==) or compare.
module List (
    elemIndex, elemIndices, find, findIndex, findIndices,
    nub, nubBy, delete, deleteBy, (\\), deleteFirstsBy,
    union, unionBy, intersect, intersectBy,
    intersperse, transpose, partition, group, groupBy,
    inits, tails, isPrefixOf, isSuffixOf,
    mapAccumL, mapAccumR,
    sort, sortBy, insert, insertBy, maximumBy, minimumBy,
    genericLength, genericTake, genericDrop, genericSplitAt,
    genericIndex, genericReplicate,
    zip4, zip5, zip6, zip7,
    zipWith4, zipWith5, zipWith6, zipWith7,
    unzip4, unzip5, unzip6, unzip7,
    unfoldr
  ) where

import Maybe (listToMaybe, unfoldr)

infix 5 \\

-- ------------------------------------------------------------ searching

elemIndex :: Eq a => a -> [a] -> Maybe Int
elemIndex x = findIndex (== x)

elemIndices :: Eq a => a -> [a] -> [Int]
elemIndices x = findIndices (== x)

find :: (a -> Bool) -> [a] -> Maybe a
find p = listToMaybe . filter p

findIndex :: (a -> Bool) -> [a] -> Maybe Int
findIndex p = listToMaybe . findIndices p

findIndices :: (a -> Bool) -> [a] -> [Int]
findIndices p xs = [ i | (x, i) <- zip xs [0 ..], p x ]

-- ------------------------------------------------------------ lists as sets

nub :: Eq a => [a] -> [a]
nub = nubBy (==)

-- The first of each run of equal elements is kept, in order.
nubBy :: (a -> a -> Bool) -> [a] -> [a]
nubBy _  []       = []
nubBy eq (x : xs) = x : nubBy eq (filter (not . eq x) xs)

delete :: Eq a => a -> [a] -> [a]
delete = deleteBy (==)

-- Only the first element equal to x goes.
deleteBy :: (a -> a -> Bool) -> a -> [a] -> [a]
deleteBy _  _ []       = []
deleteBy eq x (y : ys) = if eq x y then ys else y : deleteBy eq x ys

(\\) :: Eq a => [a] -> [a] -> [a]
(\\) = deleteFirstsBy (==)

deleteFirstsBy :: (a -> a -> Bool) -> [a] -> [a] -> [a]
deleteFirstsBy eq = foldl (flip (deleteBy eq))

union :: Eq a => [a] -> [a] -> [a]
union = unionBy (==)

unionBy :: (a -> a -> Bool) -> [a] -> [a] -> [a]
unionBy eq xs ys = xs ++ foldl (flip (deleteBy eq)) (nubBy eq ys) xs

intersect :: Eq a => [a] -> [a] -> [a]
intersect = intersectBy (==)

intersectBy :: (a -> a -> Bool) -> [a] -> [a] -> [a]
intersectBy eq xs ys = [ x | x <- xs, any (eq x) ys ]

-- ------------------------------------------------------------ rearranging

intersperse :: a -> [a] -> [a]
intersperse _   []       = []
intersperse _   [x]      = [x]
intersperse sep (x : xs) = x : sep : intersperse sep xs

-- Rows of different lengths: each column has the elements that exist.
transpose :: [[a]] -> [[a]]
transpose []               = []
transpose ([] : xss)       = transpose xss
transpose ((x : xs) : xss) = (x : [ h | (h : _) <- xss ]) : transpose (xs : [ t | (_ : t) <- xss ])

partition :: (a -> Bool) -> [a] -> ([a], [a])
partition p xs = (filter p xs, filter (not . p) xs)

group :: Eq a => [a] -> [[a]]
group = groupBy (==)

groupBy :: (a -> a -> Bool) -> [a] -> [[a]]
groupBy _  []       = []
groupBy eq (x : xs) = (x : ys) : groupBy eq zs
  where (ys, zs) = span (eq x) xs

inits :: [a] -> [[a]]
inits []       = [[]]
inits (x : xs) = [] : map (x :) (inits xs)

tails :: [a] -> [[a]]
tails []         = [[]]
tails l@(_ : xs) = l : tails xs

isPrefixOf :: Eq a => [a] -> [a] -> Bool
isPrefixOf []       _        = True
isPrefixOf _        []       = False
isPrefixOf (x : xs) (y : ys) = x == y && isPrefixOf xs ys

isSuffixOf :: Eq a => [a] -> [a] -> Bool
isSuffixOf x y = isPrefixOf (reverse x) (reverse y)

-- The list mapped from the left (or right) with an accumulator threaded
-- through; the result pairs the final accumulator with the new list.
mapAccumL :: (acc -> x -> (acc, y)) -> acc -> [x] -> (acc, [y])
mapAccumL _ s []       = (s, [])
mapAccumL f s (x : xs) = (s'', y : ys)
  where (s', y)   = f s x
        (s'', ys) = mapAccumL f s' xs

mapAccumR :: (acc -> x -> (acc, y)) -> acc -> [x] -> (acc, [y])
mapAccumR _ s []       = (s, [])
mapAccumR f s (x : xs) = (s'', y : ys)
  where (s'', y) = f s' x
        (s', ys) = mapAccumR f s xs

-- ------------------------------------------------------------ ordering

sort :: Ord a => [a] -> [a]
sort = sortBy compare

-- A merge sort: runs of two, then merged pairwise until one is left.
-- Equal elements keep their order.
sortBy :: (a -> a -> Ordering) -> [a] -> [a]
sortBy cmp = primMergeAll cmp . map (: [])

primMergeAll :: (a -> a -> Ordering) -> [[a]] -> [a]
primMergeAll _   []   = []
primMergeAll _   [xs] = xs
primMergeAll cmp xss  = primMergeAll cmp (primMergePairs cmp xss)

primMergePairs :: (a -> a -> Ordering) -> [[a]] -> [[a]]
primMergePairs cmp (xs : ys : xss) = primMerge cmp xs ys : primMergePairs cmp xss
primMergePairs _   xss             = xss

primMerge :: (a -> a -> Ordering) -> [a] -> [a] -> [a]
primMerge _   [] ys = ys
primMerge _   xs [] = xs
primMerge cmp (x : xs) (y : ys)
  | cmp x y == GT = y : primMerge cmp (x : xs) ys
  | otherwise     = x : primMerge cmp xs (y : ys)

insert :: Ord a => a -> [a] -> [a]
insert = insertBy compare

insertBy :: (a -> a -> Ordering) -> a -> [a] -> [a]
insertBy _   x []       = [x]
insertBy cmp x (y : ys) = if cmp x y == GT then y : insertBy cmp x ys else x : y : ys

maximumBy, minimumBy :: (a -> a -> Ordering) -> [a] -> a
maximumBy _   [] = error "List.maximumBy: empty list"
maximumBy cmp xs = foldl1 (\x y -> if cmp x y == GT then x else y) xs
minimumBy _   [] = error "List.minimumBy: empty list"
minimumBy cmp xs = foldl1 (\x y -> if cmp x y == GT then y else x) xs

-- ------------------------------------------------------------ generic counts

genericLength :: Num i => [b] -> i
genericLength = foldl (\n _ -> n + 1) 0

genericTake :: Integral i => i -> [a] -> [a]
genericTake n (x : xs) | n > 0 = x : genericTake (n - 1) xs
genericTake _ _                = []

genericDrop :: Integral i => i -> [a] -> [a]
genericDrop n (_ : xs) | n > 0 = genericDrop (n - 1) xs
genericDrop _ xs               = xs

genericSplitAt :: Integral i => i -> [b] -> ([b], [b])
genericSplitAt n xs = (genericTake n xs, genericDrop n xs)

genericIndex :: Integral a => [b] -> a -> b
genericIndex (x : xs) n
  | n == 0 = x
  | n > 0  = genericIndex xs (n - 1)
genericIndex _ n
  | n < 0     = error "List.genericIndex: negative index"
  | otherwise = error "List.genericIndex: index too large"

genericReplicate :: Integral i => i -> a -> [a]
genericReplicate n x = genericTake n (repeat x)

-- ------------------------------------------------------------ longer zips

zip4 :: [a] -> [b] -> [c] -> [d] -> [(a, b, c, d)]
zip4 = zipWith4 (,,,)

zip5 :: [a] -> [b] -> [c] -> [d] -> [e] -> [(a, b, c, d, e)]
zip5 = zipWith5 (,,,,)

zip6 :: [a] -> [b] -> [c] -> [d] -> [e] -> [f] -> [(a, b, c, d, e, f)]
zip6 = zipWith6 (,,,,,)

zip7 :: [a] -> [b] -> [c] -> [d] -> [e] -> [f] -> [g] -> [(a, b, c, d, e, f, g)]
zip7 = zipWith7 (,,,,,,)

-- Each longer zipWith is the one below it with one more list applied.
zipWith4 :: (a -> b -> c -> d -> e) -> [a] -> [b] -> [c] -> [d] -> [e]
zipWith4 z as bs cs = zipWith ($) (zipWith3 z as bs cs)

zipWith5 :: (a -> b -> c -> d -> e -> f) -> [a] -> [b] -> [c] -> [d] -> [e] -> [f]
zipWith5 z as bs cs ds = zipWith ($) (zipWith4 z as bs cs ds)

zipWith6 :: (a -> b -> c -> d -> e -> f -> g) -> [a] -> [b] -> [c] -> [d] -> [e] -> [f] -> [g]
zipWith6 z as bs cs ds es = zipWith ($) (zipWith5 z as bs cs ds es)

zipWith7 :: (a -> b -> c -> d -> e -> f -> g -> h) -> [a] -> [b] -> [c] -> [d] -> [e] -> [f] -> [g] -> [h]
zipWith7 z as bs cs ds es fs = zipWith ($) (zipWith6 z as bs cs ds es fs)

unzip4 :: [(a, b, c, d)] -> ([a], [b], [c], [d])
unzip4 []                  = ([], [], [], [])
unzip4 ((a, b, c, d) : ts) = let (as, bs, cs, ds) = unzip4 ts in (a : as, b : bs, c : cs, d : ds)

unzip5 :: [(a, b, c, d, e)] -> ([a], [b], [c], [d], [e])
unzip5 []                     = ([], [], [], [], [])
unzip5 ((a, b, c, d, e) : ts) = let (as, bs, cs, ds, es) = unzip5 ts in (a : as, b : bs, c : cs, d : ds, e : es)

unzip6 :: [(a, b, c, d, e, f)] -> ([a], [b], [c], [d], [e], [f])
unzip6 []                        = ([], [], [], [], [], [])
unzip6 ((a, b, c, d, e, f) : ts) =
    let (as, bs, cs, ds, es, fs) = unzip6 ts in (a : as, b : bs, c : cs, d : ds, e : es, f : fs)

unzip7 :: [(a, b, c, d, e, f, g)] -> ([a], [b], [c], [d], [e], [f], [g])
unzip7 []                           = ([], [], [], [], [], [], [])
unzip7 ((a, b, c, d, e, f, g) : ts) =
    let (as, bs, cs, ds, es, fs, gs) = unzip7 ts in (a : as, b : bs, c : cs, d : ds, e : es, f : fs, g : gs)
