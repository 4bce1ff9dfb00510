module Maybe (module Data.Maybe, unfoldr) where
import Data.Maybe
import Data.List (unfoldr)
