-- Writes that the file refuses fail with an error the program catches:
-- /dev/full takes no byte (ENOSPC on every write).  A write that would
-- never end stops at the first refusal.  The file written before and after
-- is untouched by the failures.
import IO
import System (getEnv)

attempt :: String -> IO () -> IO ()
attempt what action = try action >>= \r -> putStrLn (what ++ ": " ++ either describe (const "written") r)
  where describe e = show e ++ " " ++ show (ioeGetFileName e, isIllegalOperation e, isUserError e)

main :: IO ()
main = do
  attempt "writeFile" (writeFile "/dev/full" "some text\n")
  attempt "appendFile" (appendFile "/dev/full" "more text\n")
  attempt "an endless writeFile" (writeFile "/dev/full" (cycle "again "))
  h <- openFile "/dev/full" WriteMode
  attempt "hPutStr" (hPutStr h "through a handle")
  attempt "hPutChar and hFlush" (hPutChar h 'x' >> hFlush h)
  attempt "hPutChar and hClose" (hPutChar h 'y' >> hClose h)
  hIsClosed h >>= print
  dir <- getEnv "TMPDIR"
  let file = dir ++ "/write_errors.txt"
  attempt "a file that takes it" (writeFile file "kept\n")
  readFile file >>= putStr
