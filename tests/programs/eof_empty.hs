-- Standard input that is empty from the start (the runner gives /dev/null):
-- isEOF is True before any read, and the reads fail with the end of file.
import IO

main :: IO ()
main = do
  isEOF >>= print
  r <- try getLine
  print (either isEOFError (const False) r)
  getContents >>= print
  isEOF >>= print
