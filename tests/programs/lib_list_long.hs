-- The List library on lists of a thousand elements: no chain of filters,
-- deletions, mappings or suspended choices grows deeper than the
-- machine's stack.  Left out of the run that collects at every
-- allocation, where it would take minutes.
import List

main :: IO ()
main = do
  let long = [1 .. 1000 :: Int]
  print (length (nub (long ++ long)), length (inits long), length (union long [500 .. 1500]), length (long \\ [1 .. 900]))
  print (maximumBy compare long, minimumBy compare long, genericLength long :: Integer, length (deleteFirstsBy (==) long long))
