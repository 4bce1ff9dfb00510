-- The Mandelbrot set on Double, 150 by 150 points: for each row the
-- number of points in the set and the iterations summed over the row, then
-- the sum over all points, a small picture of every fifth point, and one
-- orbit to the last digit.
module Main where

maxIterations :: Int
maxIterations = 100

size :: Int
size = 150

-- The iterations before z = z^2 + c leaves the circle of radius 2.
escape :: Double -> Double -> Int
escape cr ci = go 0 0 0
  where
    go x y n
      | n == maxIterations = n
      | x * x + y * y > 4 = n
      | otherwise = go (x * x - y * y + cr) (2 * x * y + ci) (n + 1)

point :: Int -> Int -> (Double, Double)
point i j = (-2.0 + 2.5 * fromIntegral i / fromIntegral size, -1.25 + 2.5 * fromIntegral j / fromIntegral size)

orbit :: Double -> Double -> [(Double, Double)]
orbit cr ci = iterate (\(x, y) -> (x * x - y * y + cr, 2 * x * y + ci)) (0, 0)

shade :: Int -> Char
shade n
  | n == maxIterations = '#'
  | n > 12 = '+'
  | n > 5 = '.'
  | otherwise = ' '

main :: IO ()
main = do
  let counts = [ [ uncurry escape (point i j) | i <- [0 .. size - 1] ] | j <- [0 .. size - 1] ]
  mapM_ (\row -> print (length (filter (== maxIterations) row), sum row)) counts
  print (sum (map sum counts))
  mapM_ (\row -> putStrLn [ shade n | (k, n) <- zip [0 :: Int ..] row, k `mod` 5 == 0 ])
        [ row | (k, row) <- zip [0 :: Int ..] counts, k `mod` 5 == 0 ]
  mapM_ print (take 5 (orbit (-0.75) 0.1))
