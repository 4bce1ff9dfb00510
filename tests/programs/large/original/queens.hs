-- Ten queens: every solution, found by placing one queen per column in a
-- row that no queen before it attacks.  Each solution is also read as a
-- number in base 10 and reduced modulo a prime, and those are summed.
module Main where

queens :: Int -> [[Int]]
queens n = place n
  where
    place 0 = [[]]
    place k = [ q : qs | qs <- place (k - 1), q <- [1 .. n], safe q qs ]
    safe q qs = and [ q /= c && abs (q - c) /= d | (d, c) <- zip [1 ..] qs ]

code :: [Int] -> Int
code = foldl (\acc q -> (acc * 10 + q - 1) `mod` 1000003) 0

main :: IO ()
main = do
  let solutions = queens 10
  print (length solutions)
  mapM_ print (take 3 solutions)
  print (last solutions)
  print (sum (map code solutions), maximum (map code solutions))
