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

instance Ix Int where
    range (m, n) = [m .. n]
    index (m, n) i | m <= i && i <= n = i - m
                   | otherwise        = ixIndexError
    inRange (m, n) i = m <= i && i <= n

instance Ix Integer where
    range (m, n) = [m .. n]
    index (m, n) i | m <= i && i <= n = fromInteger (i - m)
                   | otherwise        = ixIndexError
    inRange (m, n) i = m <= i && i <= n

instance Ix Char where
    range (c, d) = [c .. d]
    index (c, d) i | c <= i && i <= d = fromEnum i - fromEnum c
                   | otherwise        = ixIndexError
    inRange (c, d) i = c <= i && i <= d

instance Ix Bool where
    range (a, b) = [a .. b]
    index (a, b) i | a <= i && i <= b = fromEnum i - fromEnum a
                   | otherwise        = ixIndexError
    inRange (a, b) i = a <= i && i <= b

instance Ix Ordering where
    range (a, b) = [a .. b]
    index (a, b) i | a <= i && i <= b = fromEnum i - fromEnum a
                   | otherwise        = ixIndexError
    inRange (a, b) i = a <= i && i <= b
