-- The Monad library: the monad classes of the Prelude with the functions
-- that work in any monad.
module Monad (
    Functor(fmap), Monad((>>=), (>>), return), MonadZero(zero), MonadPlus(mplus),
    mapM, mapM_, accumulate, sequence, (=<<),
    join, guard, when, unless, ap, msum, filterM,
    mapAndUnzipM, zipWithM, zipWithM_, foldM,
    liftM, liftM2, liftM3, liftM4, liftM5
  ) where

join :: Monad m => m (m a) -> m a
join mm = mm >>= id

guard :: MonadZero m => Bool -> m ()
guard p = if p then return () else zero

when, unless :: Monad m => Bool -> m () -> m ()
when p m   = if p then m else return ()
unless p m = if p then return () else m

-- The liftings are applications of ap, so that of them all only ap takes
-- a lambda (each binding of a do block would cost a name, as a lambda does).
ap :: Monad m => m (a -> b) -> m a -> m b
ap mf mx = mf >>= \f -> mx >>= (return . f)

msum :: MonadPlus m => [m a] -> m a
msum = foldr mplus zero

filterM :: Monad m => (a -> m Bool) -> [a] -> m [a]
filterM _ []       = return []
filterM p (x : xs) = liftM2 (\keep ys -> if keep then x : ys else ys) (p x) (filterM p xs)

mapAndUnzipM :: Monad m => (a -> m (b, c)) -> [a] -> m ([b], [c])
mapAndUnzipM f xs = liftM unzip (mapM f xs)

zipWithM :: Monad m => (a -> b -> m c) -> [a] -> [b] -> m [c]
zipWithM f xs ys = accumulate (zipWith f xs ys)

zipWithM_ :: Monad m => (a -> b -> m c) -> [a] -> [b] -> m ()
zipWithM_ f xs ys = sequence (zipWith f xs ys)

-- foldM f a [x1, ..., xn] is f a x1 >>= \a1 -> ... f a(n-1) xn.
foldM :: Monad m => (a -> b -> m a) -> a -> [b] -> m a
foldM _ a []       = return a
foldM f a (x : xs) = f a x >>= \a' -> foldM f a' xs

liftM :: Monad m => (a -> b) -> m a -> m b
liftM f m = m >>= (return . f)

liftM2 :: Monad m => (a -> b -> c) -> m a -> m b -> m c
liftM2 f ma mb = ap (liftM f ma) mb

liftM3 :: Monad m => (a -> b -> c -> d) -> m a -> m b -> m c -> m d
liftM3 f ma mb mc = ap (liftM2 f ma mb) mc

liftM4 :: Monad m => (a -> b -> c -> d -> e) -> m a -> m b -> m c -> m d -> m e
liftM4 f ma mb mc md = ap (liftM3 f ma mb mc) md

liftM5 :: Monad m => (a -> b -> c -> d -> e -> f) -> m a -> m b -> m c -> m d -> m e -> m f
liftM5 f ma mb mc md me = ap (liftM4 f ma mb mc md) me
