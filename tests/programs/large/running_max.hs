-- A running maximum through a max of the program's own, over a descending
-- list: each step's result is the previous one, so a chain of
-- indirections from step to step would make the run quadratic.
module Main where

larger :: Int -> Int -> Int
larger x y = if x >= y then x else y

runningMax :: Int -> [Int] -> Int
runningMax acc []       = acc
runningMax acc (x : xs) = let m = larger acc x in m `seq` runningMax m xs

main :: IO ()
main = print (runningMax 0 [1000000, 999999 .. 1])
