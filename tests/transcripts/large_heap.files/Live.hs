-- Some twenty megabytes that stay live: 900000 Integers in a list, kept by
-- the constant that names it.
module Live where

xs :: [Integer]
xs = [1 .. 900000]

count :: [a] -> Integer
count = sum . map (const 1)
