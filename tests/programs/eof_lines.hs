-- The end of input and of files, looked at before reading: isEOF and
-- hIsEOF answer whether the next read would find the end, without taking
-- a character from it; a read at the end fails with the end-of-file error;
-- a file that is not there is the same error for openFile as for readFile.
import IO
import System (getEnv)

-- The standard loop: count the lines until isEOF says there are no more.
countLines :: Int -> IO Int
countLines n = do
  eof <- isEOF
  if eof then return n else getLine >>= \l -> putStrLn ("line: " ++ l) >> countLines (n + 1)

fileLines :: Handle -> IO [String]
fileLines h = do
  eof <- hIsEOF h
  if eof then return [] else hGetLine h >>= \l -> fileLines h >>= return . (l :)

describe :: Either IOError a -> String
describe (Left e) = show (isEOFError e, isIllegalOperation e, isDoesNotExistError e) ++ " " ++ show e
describe (Right _) = "succeeded"

main :: IO ()
main = do
  countLines 0 >>= print
  isEOF >>= print
  atEnd <- try getLine
  putStrLn (describe atEnd)
  print (either (\e -> ioeGetHandle e == Just stdin) (const False) atEnd)
  try getChar >>= putStrLn . describe
  dir <- getEnv "TMPDIR"
  let file = dir ++ "/eof_lines.txt"
  writeFile file "one\ntwo\nno newline"
  h <- openFile file ReadMode
  fileLines h >>= print
  hIsEOF h >>= print
  past <- try (hGetChar h)
  putStrLn (describe past)
  print (either (\e -> ioeGetHandle e == Just h) (const False) past)
  hClose h
  writeFile file ""
  empty <- openFile file ReadMode
  hIsEOF empty >>= print
  hClose empty
  -- Opening for writing only: there is nothing to read, so no end either.
  out <- openFile file WriteMode
  hIsEOF out >>= print
  hClose out
  missing <- try (openFile (dir ++ "/missing.txt") ReadMode)
  missingToo <- try (readFile (dir ++ "/missing.txt"))
  putStrLn (either (\e -> show (isDoesNotExistError e, isEOFError e)) (const "opened") missing)
  print (either show (const "") missing == either show (const "") missingToo,
         either ioeGetFileName (const Nothing) missing == Just (dir ++ "/missing.txt"))
