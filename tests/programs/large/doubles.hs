-- Double arithmetic that keeps boxed doubles alive across collections:
-- Newton's square roots, a partial sum of a series, a short orbit kept in
-- a list, and doubles read back from their text.
module Main where

newton :: Double -> Double
newton a = go 1 (20 :: Int)
  where
    go x 0 = x
    go x k = go ((x + a / x) / 2) (k - 1)

-- Leibniz's series for pi, its first n terms.
leibniz :: Int -> Double
leibniz n = 4 * sum [ (if even k then 1 else -1) / fromIntegral (2 * k + 1) | k <- [0 .. n - 1] ]

orbit :: Double -> [Double]
orbit c = take 12 (iterate (\z -> z * z + c) 0)

main :: IO ()
main = do
  print (map newton [2, 3, 10, 1.0e-4, 12345.678])
  print (leibniz 400)
  print (orbit (-1.3))
  let texts = map show (orbit 0.25)
  print (sum (map read texts :: [Double]) == sum (orbit 0.25))
  print (map (\x -> (floor x :: Int, decodeFloat x)) [2.5, -7.75, 1.0e9])
