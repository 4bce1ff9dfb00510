module Syntax where

f x = (x +
g = 2
