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

import Prelude
import Prelude (primFoldlStrict)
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

-- The first of the equal elements is kept, in order.  Each element is
-- tested against those kept before it, so that a long list builds no
-- chain of filters deeper than the machine's stack.
nubBy :: (a -> a -> Bool) -> [a] -> [a]
nubBy eq = primNubAfter eq []

primNubAfter :: (a -> a -> Bool) -> [a] -> [a] -> [a]
primNubAfter _  _    []       = []
primNubAfter eq seen (y : ys)
  | any (flip eq y) seen = primNubAfter eq seen ys
  | otherwise            = y : primNubAfter eq (y : seen) ys

delete :: Eq a => a -> [a] -> [a]
delete = deleteBy (==)

-- Only the first element equal to x goes.
deleteBy :: (a -> a -> Bool) -> a -> [a] -> [a]
deleteBy _  _ []       = []
deleteBy eq x (y : ys) = if eq x y then ys else y : deleteBy eq x ys

(\\) :: Eq a => [a] -> [a] -> [a]
(\\) = deleteFirstsBy (==)

-- Each deletion is started as soon as its list is made, so that a long
-- second list leaves no chain of deletions to unwind.
deleteFirstsBy :: (a -> a -> Bool) -> [a] -> [a] -> [a]
deleteFirstsBy eq = primFoldlStrict (flip (deleteBy eq))

union :: Eq a => [a] -> [a] -> [a]
union = unionBy (==)

-- xs, then the elements of ys equal to none of xs, without repeats.
unionBy :: (a -> a -> Bool) -> [a] -> [a] -> [a]
unionBy eq xs ys = xs ++ [ y | y <- nubBy eq ys, not (any (flip eq y) xs) ]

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

-- Each prefix is taken from the list itself, so that reaching the n-th
-- does not go through n layers of mapping.
inits :: [a] -> [[a]]
inits xs = [] : primInitsFrom xs 1 xs

primInitsFrom :: [a] -> Int -> [a] -> [[a]]
primInitsFrom _     _ []       = []
primInitsFrom whole n (_ : ys) = take n whole : primInitsFrom whole (n + 1) ys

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

-- A merge sort: one-element lists, then merged pairwise until one is left.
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
primMerge cmp l@(x : xs) r@(y : ys)
  | cmp x y == GT = y : primMerge cmp l ys
  | otherwise     = x : primMerge cmp xs r

insert :: Ord a => a -> [a] -> [a]
insert = insertBy compare

insertBy :: (a -> a -> Ordering) -> a -> [a] -> [a]
insertBy _   x []       = [x]
insertBy cmp x (y : ys) = if cmp x y == GT then y : insertBy cmp x ys else x : y : ys

-- Of equal elements maximumBy gives the last and minimumBy the first.
-- The choice so far is evaluated at each step, as maximum's is.
maximumBy, minimumBy :: (a -> a -> Ordering) -> [a] -> a
maximumBy _   []       = error "List.maximumBy: empty list"
maximumBy cmp (x : xs) = primFoldlStrict (\m y -> if cmp m y == GT then m else y) x xs
minimumBy _   []       = error "List.minimumBy: empty list"
minimumBy cmp (x : xs) = primFoldlStrict (\m y -> if cmp m y == GT then y else m) x xs

-- ------------------------------------------------------------ generic counts

-- Counted as length counts, with the count evaluated at each element.
genericLength :: Num i => [b] -> i
genericLength = primFoldlStrict (const . (+ 1)) 0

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
