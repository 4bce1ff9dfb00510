module Undef where

twice f x = f (f x)
thrice f x = f (twice f y)
