-- The class of index types, as arrays use them: an index type maps each
-- index within bounds (l, h) to its position 0, 1, ... in range (l, h).
--
-- The class itself lives in the Prelude, unexported, because derived
-- instances (and those of pairs and triples, which the interpreter derives)
-- refer to it there; this module makes it visible and gives the instances of
-- the basic types.
module Ix (Ix(range, index, inRange), rangeSize) where

import Prelude
import Prelude (Ix(range, index, inRange), rangeSize)

-- Every failed index reports the same error.
ixIndexError :: a
ixIndexError = error "Ix.index: index out of range"

-- The members of a type whose order is that of its Enum numbers.
ixInRange :: Ord a => (a, a) -> a -> Bool
ixInRange (m, n) i = m <= i && i <= n

ixEnumIndex :: (Ord a, Enum a) => (a, a) -> a -> Int
ixEnumIndex (m, n) i | m <= i && i <= n = fromEnum i - fromEnum m
                     | otherwise        = ixIndexError

instance Ix Int where
    range (m, n) = [m .. n]
    index (m, n) i | m <= i && i <= n = i - m
                   | otherwise        = ixIndexError
    inRange = ixInRange

instance Ix Integer where
    range (m, n) = [m .. n]
    index (m, n) i | m <= i && i <= n = fromInteger (i - m)
                   | otherwise        = ixIndexError
    inRange = ixInRange

instance Ix Char where
    range (c, d) = [c .. d]
    index        = ixEnumIndex
    inRange      = ixInRange

instance Ix Bool where
    range (a, b) = [a .. b]
    index        = ixEnumIndex
    inRange      = ixInRange

instance Ix Ordering where
    range (a, b) = [a .. b]
    index        = ixEnumIndex
    inRange      = ixInRange
