module Bound where

primitive plus "primPlusInt" :: Int -> Int -> Int
