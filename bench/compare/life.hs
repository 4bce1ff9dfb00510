-- Conway's game of life on a 20 by 20 torus: an R-pentomino and a glider,
-- 30 generations, then the live cells counted and the board printed.
module Main where

type Board = [[Bool]]

size :: Int
size = 20

start :: Board
start = [ [ (r, c) `elem` cells | c <- [0 .. size - 1] ] | r <- [0 .. size - 1] ]
  where cells = [(9, 10), (9, 11), (10, 9), (10, 10), (11, 10), (1, 2), (2, 3), (3, 1), (3, 2), (3, 3)]

at :: Board -> Int -> Int -> Bool
at b r c = (b !! (r `mod` size)) !! (c `mod` size)

step :: Board -> Board
step b = [ [ rule (at b r c) (neighbours r c) | c <- [0 .. size - 1] ] | r <- [0 .. size - 1] ]
  where neighbours r c = length [ () | dr <- [-1, 0, 1], dc <- [-1, 0, 1], (dr, dc) /= (0, 0), at b (r + dr) (c + dc) ]
        rule alive n = n == 3 || (alive && n == 2)

-- Each generation is forced before the next is made from it, so that only
-- two boards are alive at a time.
generations :: Int -> Board -> Board
generations 0 b = b
generations n b = let b' = step b in population b' `seq` generations (n - 1) b'

population :: Board -> Int
population b = length (filter id (concat b))

main :: IO ()
main = do
  let final = generations 30 start
  print (population final)
  putStr (unlines [ [ if x then '#' else '.' | x <- row ] | row <- final ])
