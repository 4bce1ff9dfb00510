-- A list that stays live while it is counted and summed: three pairs for
-- every element.
module Pairs where

both :: Integer -> (Integer, Integer)
both n = (count ys, sum ys) where ys = [1 .. n]

count :: [a] -> Integer
count = sum . map (const 1)
