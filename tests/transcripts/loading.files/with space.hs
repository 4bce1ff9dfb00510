module Spaced where
z = 3
