module Prims where

primitive plus "primPlusInt" :: Int -> Int -> Int
primitive nothing "noSuchPrimitive" :: Int
