-- Reading standard input: line and word counts, each line reversed and
-- numbered, and the numbers found in the text summed.
module Main where

isNumber :: String -> Bool
isNumber s = not (null s) && all (\c -> c >= '0' && c <= '9') s

main :: IO ()
main = do
  name <- getLine
  putStrLn ("Hello, " ++ name ++ "!")
  rest <- getContents
  let ls = lines rest
  putStrLn (show (length ls) ++ " lines, " ++ show (length (words rest)) ++ " words")
  mapM_ (\(n, l) -> putStrLn (show n ++ ": " ++ reverse l)) (zip [1 :: Int ..] ls)
  print (sum [ read w :: Int | w <- words rest, isNumber w ])
