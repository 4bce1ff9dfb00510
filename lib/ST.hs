-- State threads: pure computations that use mutable variables and mutable
-- arrays inside, run by runST.
--
-- An action of type ST s a is a function from a state token to the pair
-- of its result and the next token.  Each action that changes or reads
-- the state forces the token it is given first, so the actions of a
-- thread happen in the order they are bound, and only as far as the
-- thread's result is demanded.  runST is built in: its argument must be
-- an action for every state s, so that nothing made by one thread (a
-- variable, an array) can be used outside it.
module ST (
    ST, MutVar, MutArr,
    returnST, thenST, interleaveST,
    newVar, readVar, writeVar, sameVar,
    newArr, readArr, writeArr, boundsArr, sameArr, freezeArr, thawArr,
    unsafePtrEq, unsafePtrToInt
  ) where

import Prelude
import Prelude (ST)
import Array

data MutVar s a
data MutArr s a b

primitive returnST "STReturn" :: a -> ST s a
primitive thenST "STBind" :: ST s a -> (a -> ST s b) -> ST s b
-- The action runs on the current state when, and only when, its result is
-- demanded; the thread goes on with the state as it was.
primitive interleaveST "STInter" :: ST s a -> ST s a

primitive newVar "STNew" :: a -> ST s (MutVar s a)
primitive readVar "STDeref" :: MutVar s a -> ST s a
primitive writeVar "STAssign" :: MutVar s a -> a -> ST s ()
primitive sameVar "STMutVarEq" :: MutVar s a -> MutVar s a -> Bool

-- Identity of values: Ints by value, anything else by the cell it is.
primitive unsafePtrEq "STEql" :: a -> a -> ST s Bool
primitive unsafePtrToInt "STHash" :: a -> ST s Int

-- As for immutable arrays, newArr takes the offset function applied to the
-- bounds and the others the offset function itself, which they apply to
-- the array's bounds.
primitive primNewArr "STNewArr" :: (a -> Int) -> (a, a) -> b -> ST s (MutArr s a b)
primitive primReadArr "STReadArr" :: ((a, a) -> a -> Int) -> MutArr s a b -> a -> ST s b
primitive primWriteArr "STWriteArr" :: ((a, a) -> a -> Int) -> MutArr s a b -> a -> b -> ST s ()
-- A copy: later writes to the mutable array do not show in it.
primitive freezeArr "STFreeze" :: MutArr s a b -> ST s (Array a b)
primitive boundsArr "STBounds" :: MutArr s a b -> (a, a)
primitive sameArr "STArrEq" :: MutArr s a b -> MutArr s a b -> Bool

instance Functor (ST s) where
    fmap f m = thenST m (\x -> returnST (f x))

instance Monad (ST s) where
    (>>=)  = thenST
    return = returnST

instance Eq (MutVar s a) where
    (==) = sameVar

instance Eq (MutArr s a b) where
    (==) = sameArr

newArr :: Ix a => (a, a) -> b -> ST s (MutArr s a b)
newArr b = primNewArr (offset b) b

readArr :: Ix a => MutArr s a b -> a -> ST s b
readArr = primReadArr offset

writeArr :: Ix a => MutArr s a b -> a -> b -> ST s ()
writeArr = primWriteArr offset

-- The offset of an index within the bounds, -1 outside them, which the
-- primitives report with the bounds and the index (as in Array).
-- Empty bounds give h -1 and every other index 0, hence no elements.
offset :: Ix a => (a, a) -> a -> Int
offset b@(_, h) i
  | inRange b i           = index b i
  | inRange b h || i == h = -1
  | otherwise             = 0

-- A new mutable array holding the elements of an immutable one.
thawArr :: Ix a => Array a b -> ST s (MutArr s a b)
thawArr a = newArr (bounds a) thawUndefined >>= \m ->
            mapM_ (\(i, x) -> writeArr m i x) (assocs a) >> return m

thawUndefined :: a
thawUndefined = error "ST.thawArr: element not set"
