module Char (module Data.Char, isAlphanum) where
import Data.Char
isAlphanum :: Char -> Bool
isAlphanum = isAlphaNum
