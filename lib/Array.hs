-- Immutable arrays, indexed by any type of the class Ix.
--
-- An array holds its bounds and one cell per element; the primitives turn
-- indices into 0-based offsets with the function they are given, so they
-- never look at an index themselves.  Elements are stored unevaluated: an
-- element is computed when it is first demanded, which lets an array be
-- defined in terms of its own elements (dynamic programming).
--
-- An element given no value, or two values in one array or (//), is
-- undefined and an error when demanded; an index outside the bounds in an
-- association list is an error when the array is built.
module Array (
    module Ix,
    Array, array, listArray, (!), bounds, indices, elems, assocs,
    accumArray, (//), accum, ixmap
  ) where

import Ix

infixl 9 !, //

data Array a b

-- The primitives take an offset function: primArray and its kind take it
-- applied to the bounds, primSubscript applies it to the array's bounds
-- itself.  The offset of an index outside the bounds is -1, which the
-- primitives report as "_out_of_bounds" with the bounds and the index, so
-- that the error shows both.
-- The primitives count the elements as offset h - offset l + 1, so for
-- empty bounds h is given -1 and every other index 0: no elements, and
-- every index outside them.
offset :: Ix a => (a, a) -> a -> Int
offset b@(_, h) i
  | inRange b i           = index b i
  | inRange b h || i == h = -1
  | otherwise             = 0

primitive primArray :: [(a, b)] -> (a, a) -> (a -> Int) -> Array a b
primitive primUpdate :: [(a, b)] -> Array a b -> (a -> Int) -> Array a b
primitive primAccum :: [(a, c)] -> Array a b -> (b -> c -> b) -> (a -> Int) -> Array a b
primitive primAccumArray :: [(a, c)] -> (a, a) -> b -> (b -> c -> b) -> (a -> Int) -> Array a b
primitive primAmap :: (b -> c) -> Array a b -> Array a c
primitive primSubscript :: ((a, a) -> a -> Int) -> Array a b -> a -> b
primitive primBounds :: Array a b -> (a, a)
primitive primElems :: Array a b -> [b]

array :: Ix a => (a, a) -> [(a, b)] -> Array a b
array b ies = primArray ies b (offset b)

listArray :: Ix a => (a, a) -> [b] -> Array a b
listArray b vs = primArray (zip (range b) vs) b (offset b)

(!) :: Ix a => Array a b -> a -> b
a ! i = primSubscript offset a i

bounds :: Ix a => Array a b -> (a, a)
bounds = primBounds

indices :: Ix a => Array a b -> [a]
indices a = range (primBounds a)

elems :: Ix a => Array a b -> [b]
elems = primElems

assocs :: Ix a => Array a b -> [(a, b)]
assocs a = zip (range (primBounds a)) (primElems a)

(//) :: Ix a => Array a b -> [(a, b)] -> Array a b
a // ies = primUpdate ies a (offset (primBounds a))

accum :: Ix a => (b -> c -> b) -> Array a b -> [(a, c)] -> Array a b
accum f a ies = primAccum ies a f (offset (primBounds a))

accumArray :: Ix a => (b -> c -> b) -> b -> (a, a) -> [(a, c)] -> Array a b
accumArray f z b ies = primAccumArray ies b z f (offset b)

ixmap :: (Ix a, Ix b) => (a, a) -> (a -> b) -> Array b c -> Array a c
ixmap b f a = primArray [ (i, a ! f i) | i <- range b ] b (offset b)

instance Functor (Array a) where
    fmap = primAmap

instance (Ix a, Eq b) => Eq (Array a b) where
    a == a' = primBounds a == primBounds a' && primElems a == primElems a'

instance (Ix a, Ord b) => Ord (Array a b) where
    compare a a' = compare (assocs a) (assocs a')

instance (Ix a, Show a, Show b) => Show (Array a b) where
    showsPrec p a = showParen (p > 9)
                      (showString "array " . showsPrec 10 (primBounds a) . showChar ' ' . showsPrec 10 (assocs a))

instance (Ix a, Read a, Read b) => Read (Array a b) where
    readsPrec p = readParen (p > 9)
                    (\r -> [ (array b as, u) | ("array", s) <- lex r, (b, t) <- readsPrec 10 s,
                                               (as, u) <- readsPrec 10 t ])
