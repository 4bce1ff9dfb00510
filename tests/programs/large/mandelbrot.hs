-- The Mandelbrot set on Double: a picture of 48 by 20 points, the number
-- of iterations summed over all of them (past 2^15), and one orbit shown
-- to the last digit.
module Main where

maxIterations :: Int
maxIterations = 150

-- The iterations before z = z^2 + c leaves the circle of radius 2.
escape :: Double -> Double -> Int
escape cr ci = go 0 0 0
  where
    go x y n
      | n == maxIterations = n
      | x * x + y * y > 4 = n
      | otherwise = go (x * x - y * y + cr) (2 * x * y + ci) (n + 1)

orbit :: Double -> Double -> [(Double, Double)]
orbit cr ci = iterate (\(x, y) -> (x * x - y * y + cr, 2 * x * y + ci)) (0, 0)

columns, rows :: Int
columns = 48
rows = 20

point :: Int -> Int -> (Double, Double)
point i j = (-2.2 + 3.0 * fromIntegral i / fromIntegral columns, -1.2 + 2.4 * fromIntegral j / fromIntegral rows)

shade :: Int -> Char
shade n
  | n == maxIterations = '#'
  | n > 20 = '+'
  | n > 8 = '.'
  | otherwise = ' '

main :: IO ()
main = do
  let counts = [ [ uncurry escape (point i j) | i <- [0 .. columns - 1] ] | j <- [0 .. rows - 1] ]
  mapM_ (putStrLn . map shade) counts
  print (sum (map sum counts))
  mapM_ print (take 6 (orbit (-0.75) 0.1))
