module Ext where

needPrims_tarn

ext :: Int
ext = 4
