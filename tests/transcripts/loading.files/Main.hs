module Main where

import B

main = y
