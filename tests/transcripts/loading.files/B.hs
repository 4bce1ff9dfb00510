module B where

y = 2
