-- Search: n queens, breadth-first search in a maze, subset sums and the
-- change-making problem.
module Main where

queens :: Int -> [[Int]]
queens n = place n
  where place 0 = [[]]
        place k = [ q : qs | qs <- place (k - 1), q <- [1 .. n], safe q qs ]
        safe q qs = and [ q /= c && abs (q - c) /= d | (d, c) <- zip [1 ..] qs ]

maze :: [String]
maze = [ "##########"
       , "#S   #   #"
       , "# ## # # #"
       , "#  #   # #"
       , "## ##### #"
       , "#      #E#"
       , "# #### # #"
       , "#    #   #"
       , "##########" ]

at :: (Int, Int) -> Char
at (r, c) = (maze !! r) !! c

find :: Char -> (Int, Int)
find ch = head [ (r, c) | (r, row) <- zip [0 ..] maze, (c, x) <- zip [0 ..] row, x == ch ]

neighbours :: (Int, Int) -> [(Int, Int)]
neighbours (r, c) = [ p | p <- [(r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)], at p /= '#' ]

-- Breadth-first search keeping the path to each frontier position.
bfs :: (Int, Int) -> (Int, Int) -> Maybe [(Int, Int)]
bfs start goal = go [[start]] [start]
  where go [] _ = Nothing
        go (path : rest) seen
          | head path == goal = Just (reverse path)
          | otherwise = let next = [ p | p <- neighbours (head path), not (p `elem` seen) ]
                        in go (rest ++ map (: path) next) (seen ++ next)

subsetSums :: [Int] -> Int -> [[Int]]
subsetSums _ 0        = [[]]
subsetSums [] _       = []
subsetSums (x : xs) t = (if x <= t then map (x :) (subsetSums xs (t - x)) else []) ++ subsetSums xs t

change :: Int -> [Int] -> Int
change 0 _ = 1
change _ [] = 0
change amount coins@(c : cs)
  | amount < 0 = 0
  | otherwise  = change (amount - c) coins + change amount cs

main :: IO ()
main = do
  print (map (length . queens) [1 .. 7])
  print (head (queens 8))
  let Just path = bfs (find 'S') (find 'E')
  print (length path - 1)
  putStr (unlines [ [ if (r, c) `elem` path && x == ' ' then '.' else x | (c, x) <- zip [0 ..] row ]
                  | (r, row) <- zip [0 ..] maze ])
  print (subsetSums [3, 34, 4, 12, 5, 2] 9)
  print (change 100 [50, 25, 10, 5, 1])
