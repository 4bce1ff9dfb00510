module Repeated where

size = 1
colour = 2
size = 3
