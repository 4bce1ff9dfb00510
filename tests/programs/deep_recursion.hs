-- Recursions whose calls wait for each other, so that every level keeps
-- its frames on the control stack: Integer arithmetic, mod through the
-- class's default methods, and a modular power of 83 levels.
module Main where

powMod :: Integer -> Integer -> Integer -> Integer
powMod b e m
  | e == 0 = 1
  | even e = let h = powMod b (div e 2) m in mod (h * h) m
  | otherwise = mod (b * powMod b (e - 1) m) m

sumTo :: Integer -> Integer
sumTo n = if n == 0 then 0 else n + sumTo (n - 1)

-- Each level waits in mod for the level below.
countMod :: Integer -> Integer
countMod n = if n == 0 then 0 else mod (1 + countMod (n - 1)) 1000

-- The same through an overloaded function, whose dictionary comes along.
countDiv :: Integral a => a -> a
countDiv n = if n == 0 then 0 else div (countDiv (n - 1) + 2) 1

main = do
  print (powMod 3 (10 ^ 18) 1000000007)
  print (map (\e -> powMod 2 e 1000) [0, 1, 10, 99])
  print (sumTo 520)
  print (countMod 120, countDiv (120 :: Integer))
