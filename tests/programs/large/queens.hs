-- The eight queens: every solution, found by placing one queen per column
-- in a row that no queen before it attacks.  Each solution is also read
-- as a number in base 8, and those numbers are summed: far past 2^15.
module Main where

queens :: Int -> [[Int]]
queens n = place n
  where
    place 0 = [[]]
    place k = [ q : qs | qs <- place (k - 1), q <- [1 .. n], safe q qs ]
    safe q qs = and [ q /= c && abs (q - c) /= d | (d, c) <- zip [1 ..] qs ]

code :: [Int] -> Int
code = foldl (\acc q -> acc * 8 + (q - 1)) 0

main :: IO ()
main = do
  let solutions = queens 8
  print (length solutions)
  mapM_ print (take 4 solutions)
  print (sum (map code solutions), maximum (map code solutions))
  print [ length (queens n) | n <- [4 .. 7] ]
