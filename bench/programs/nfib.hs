-- nfib n counts the calls it makes: a measure of function calls per second.
module Main where

nfib :: Int -> Int
nfib n = if n <= 1 then 1 else nfib (n - 1) + nfib (n - 2) + 1

main :: IO ()
main = print (nfib 20)
