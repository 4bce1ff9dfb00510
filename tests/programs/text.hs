-- Text processing: words and lines, frequencies, a Caesar cipher,
-- run-length encoding, palindromes, justification and reading numbers.
module Main where

text :: String
text = unlines [ "It was the best of times, it was the worst of times,"
               , "it was the age of wisdom, it was the age of foolishness,"
               , "it was the epoch of belief, it was the epoch of incredulity." ]

isLetter :: Char -> Bool
isLetter c = c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z'

lower :: Char -> Char
lower c | c >= 'A' && c <= 'Z' = toEnum (fromEnum c + 32)
        | otherwise            = c

upper :: Char -> Char
upper c | c >= 'a' && c <= 'z' = toEnum (fromEnum c - 32)
        | otherwise            = c

cleanWords :: String -> [String]
cleanWords = words . map (\c -> if isLetter c then lower c else ' ')

insertCount :: String -> [(String, Int)] -> [(String, Int)]
insertCount w [] = [(w, 1)]
insertCount w ((v, n) : rest)
  | w == v    = (v, n + 1) : rest
  | w < v     = (w, 1) : (v, n) : rest
  | otherwise = (v, n) : insertCount w rest

frequencies :: [String] -> [(String, Int)]
frequencies = foldr insertCount []

caesar :: Int -> String -> String
caesar k = map shift
  where shift c | c >= 'a' && c <= 'z' = rot 'a' c
                | c >= 'A' && c <= 'Z' = rot 'A' c
                | otherwise            = c
        rot base c = toEnum (fromEnum base + (fromEnum c - fromEnum base + k) `mod` 26)

runLength :: String -> [(Char, Int)]
runLength [] = []
runLength (c : cs) = let (same, rest) = span (== c) cs in (c, 1 + length same) : runLength rest

unRunLength :: [(Char, Int)] -> String
unRunLength = concatMap (\(c, n) -> replicate n c)

isPalindrome :: String -> Bool
isPalindrome s = let t = map lower (filter isLetter s) in t == reverse t

capitalise :: String -> String
capitalise = unwords . map cap . words
  where cap (c : cs) = upper c : cs
        cap []       = []

justify :: Int -> String -> String
justify n s = replicate (n - length s) ' ' ++ s

main :: IO ()
main = do
  let ws = cleanWords text
  print (length (lines text), length ws, length (filter (== ',') text))
  print (take 6 (frequencies ws))
  print [ w | (w, n) <- frequencies ws, n >= 4 ]
  putStrLn (caesar 3 "Hello, World!")
  putStrLn (caesar (-3) (caesar 3 "Round trip"))
  print (runLength "aaabccddddde")
  putStrLn (unRunLength (runLength "mississippi"))
  print (map isPalindrome ["A man, a plan, a canal: Panama", "Haskell", "Was it a rat I saw"])
  putStrLn (capitalise "the quick brown fox")
  mapM_ (putStrLn . justify 8 . show) [1, 22, 333, 4444 :: Int]
  print (sum (map read (words "10 20 30 -4") :: [Int]))
  print (read "[(1,\"one\"),(2,\"two\")]" :: [(Int, String)])
  print (words "  several   spaces\there\n", lines "a\n\nb\n")
