module Apply where

negated :: Bool
negated = not 'x'
