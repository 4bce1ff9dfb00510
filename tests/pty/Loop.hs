-- The loops that the interrupt tests stop, on the terminal (pty/) and in
-- the window (gui/).
module Loop where

-- Runs for ever in constant space.
spin :: Int -> Int
spin n = if n > 0 then spin (n + 1) else spin 1

-- Runs for ever, allocating and collecting as it goes.
churn :: Int -> Int
churn n = length (replicate 300 n) `seq` churn (n + 1)

naturals :: [Integer]
naturals = [1 ..]

kept :: String
kept = "kept"
