module Ambiguous where

roundTrip s = show (read s)
