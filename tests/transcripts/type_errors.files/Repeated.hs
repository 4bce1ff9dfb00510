module Repeated where

size = 1

half x = x / 2

size = 2
