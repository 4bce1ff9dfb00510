-- Integer factorial of 300 (615 digits).
module Main where

factorial :: Integer -> Integer
factorial n = product [1 .. n]

main :: IO ()
main = do
  let f = factorial 300
  print (length (show f))
  print f
