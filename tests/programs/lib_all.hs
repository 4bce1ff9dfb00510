-- Every standard library imported at once: their names do not clash with
-- each other, and a word count uses several of them together.
import Array
import Char
import Complex
import IO
import Ix
import List
import Maybe
import Monad
import Ratio
import System

wordFrequencies :: String -> [(String, Int)]
wordFrequencies text = map (\ws -> (head ws, length ws)) (group (sort (words (map toLower (filter keep text)))))
  where keep c = isAlpha c || isSpace c

main :: IO ()
main = do
  args <- getArgs
  text <- getContents
  let freqs = sortBy (\(a, m) (b, n) -> compare n m `thenCmp` compare a b) (wordFrequencies text)
      thenCmp EQ o = o
      thenCmp o  _ = o
  mapM_ (\(w, n) -> hPutStrLn stdout (w ++ " " ++ show n)) (take 3 freqs)
  print (args, fromMaybe 0 (lookup "the" freqs), isJust (find ((== "fox") . fst) freqs))
  print (sum (map (\(_, n) -> 1 % toInteger n) freqs) :: Rational, magnitude (3 :+ 4 :: Complex Double))
  r <- foldM (\acc (_, n) -> return (acc + n)) 0 freqs
  when (r > 0) (print r)
  -- how many distinct words have each length from 1 to 6
  let lengths = accumArray (+) 0 (1, 6) [ (min 6 (length w), 1) | (w, _) <- freqs ] :: Array Int Int
  print (elems lengths, rangeSize (bounds lengths), inRange (bounds lengths) 7)
  exitWith ExitSuccess
