-- Doubles shown with the fewest digits that read back as the same double,
-- and decimals read as the nearest double: random doubles of every
-- binade (subnormals among them), random decimals of up to 26 digits,
-- the boundary cases of both directions, and a few computed values.
module Main where

-- A linear congruential generator on Integer.
next :: Integer -> Integer
next s = (s * 6364136223846793005 + 1442695040888963407) `mod` 18446744073709551616

pairs :: [Integer] -> [(Integer, Integer)]
pairs (a : b : rest) = (a, b) : pairs rest

doubles :: [Double]
doubles = [ encodeFloat (m `mod` (2 + e `mod` 9007199254740992)) (fromInteger (e `mod` 2150) - 1180)
          | (m, e) <- take 400 (pairs (tail (iterate next 12345))) ]

decimals :: [String]
decimals = [ show (m `mod` (10 ^ (1 + e `mod` 26))) ++ "." ++ show (e `mod` 100000) ++ "e" ++ show (e `mod` 700 - 350)
           | (m, e) <- take 200 (pairs (tail (iterate next 4242))) ]

-- Halfway cases, the ends of the range, and numbers with more digits than
-- a double holds.
boundaries :: [String]
boundaries = ["9007199254740993", "9007199254740995", "1e23", "8.5e-323", "2.4703282292062327e-324",
              "2.4703282292062328e-324", "4.9406564584124654e-324", "2.2250738585072011e-308",
              "2.2250738585072012e-308", "1.7976931348623157e308", "1.7976931348623158e308",
              "1.7976931348623159e308", "1.00000000000000011102230246251565404236316680908203125",
              "1.00000000000000011102230246251565404236316680908203126", "123456789012345678901234567890",
              "0.1", "0.2", "0.3", "5e-325", "1e-400", "1e400", "0e7"]

main :: IO ()
main = do
  mapM_ print doubles
  print (and [ read (show x) == x | x <- doubles ])
  mapM_ (\s -> print (read s :: Double)) decimals
  mapM_ (\s -> print (read s :: Double)) boundaries
  print [ fromIntegral k / 10 :: Double | k <- [1 .. 12 :: Int] ]
  print (scanl1 (+) (replicate 10 (0.1 :: Double)))
  print [ 1 / fromIntegral k :: Double | k <- [3, 7, 9, 11, 13 :: Int] ]
  print [ sqrt (fromIntegral k) :: Double | k <- [2, 3, 5, 1000000 :: Int] ]
  print [ encodeFloat 1 k :: Double | k <- [-1074, -1073, -1022, -1, 0, 52, 53, 1023] ]
  print (map decodeFloat [0.1, 1.0e-310, 1.7976931348623157e308 :: Double])
  print [ 2.5e-3, 123456.0, 1234567.0, 12345678.0, 0.1234, 1.0e-10, 6.02214076e23 :: Double ]
  print (map negate [0, 1.5, 1.0e-5, 1.0e21 :: Double])
