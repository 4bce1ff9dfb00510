-- Dictionaries for instances with contexts: each argument dictionary is
-- built while the others still wait, so a collection in the middle must
-- not lose them.
module Tuples where

x = show ("a", "b", "c")
y = show [("a", 1), ("b", 2)]
z = show (Just [True], "q", 'c')
w = ("a", [1, 2]) == ("a", [1, 2]) && compare (1, 'c') (1, 'd') == LT
v = show (Just (Left (3, "x") :: Either (Int, String) Bool))
