-- Programs that go wrong: too deep a recursion, a missing file, an
-- error, the end of the input; and names that must still work afterwards.
module Bad where

count :: Int -> Int
count 0 = 0
count n = 1 + count (n - 1)

selfish :: Int
selfish = selfish + 1

greeting :: String
greeting = "still here"

dump :: String -> IO ()
dump name = readFile name >>= putStr

pairUp :: IO ()
pairUp = getLine >>= \a -> getLine >>= \b -> putStrLn (a ++ b)
