module Main where

main :: IO ()
main = putStrLn "Hello from main"

spin :: Int -> Int
spin n = spin n
