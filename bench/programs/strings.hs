-- String processing: generate a text, split it into words, count and sort
-- them, and count the distinct words and letters.
module Main where

vocabulary :: [String]
vocabulary = words "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et dolore magna aliqua"

textWords :: Int -> [String]
textWords n = [ vocabulary !! ((i * 7 + i `div` 3) `mod` length vocabulary) | i <- [1 .. n] ]

msort :: [String] -> [String]
msort xs | length xs <= 1 = xs
         | otherwise      = merge (msort a) (msort b)
  where (a, b) = splitAt (length xs `div` 2) xs
        merge [] ys = ys
        merge xs' [] = xs'
        merge (x : xs') (y : ys) | x <= y    = x : merge xs' (y : ys)
                                 | otherwise = y : merge (x : xs') ys

distinct :: [String] -> [String]
distinct (x : y : rest) | x == y    = distinct (y : rest)
                        | otherwise = x : distinct (y : rest)
distinct xs = xs

main :: IO ()
main = do
  let text = unwords (textWords 1500)
      ws = words text
      sorted = msort ws
  print (length text, length ws)
  print (take 5 sorted)
  print (length (distinct sorted))
  print (length (filter (`elem` "aeiou") text))
  putStrLn (map (\c -> if c == ' ' then '\n' else c) (take 40 text))
