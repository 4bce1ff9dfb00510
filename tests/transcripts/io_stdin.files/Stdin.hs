-- Programs that read standard input: the lines after a command are its input.
module Stdin where

greet :: IO ()
greet = do
  putStr "Your name? "
  name <- getLine
  putStrLn ("Hello, " ++ name ++ "!")

-- A count, then that many numbers, one a line.
total :: IO ()
total = do
  n <- readLn
  xs <- mapM (const readLn) [1 .. n]
  putStrLn ("total " ++ show (sum (xs :: [Int])))

-- Everything up to the end of the input, numbered.
numberLines :: IO ()
numberLines = getContents >>= \s -> mapM_ putStrLn (zipWith number [1 ..] (lines s))
  where number n l = show (n :: Int) ++ ": " ++ l
