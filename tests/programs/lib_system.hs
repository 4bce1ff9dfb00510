-- The System library at its simplest: no arguments, the program's name
-- (its file's), the environment, commands run by the shell with their
-- statuses (a command ended by a signal has 128 and the signal's number),
-- and an exit status of success.  tests/tarn_run/exit_codes.sh gives a
-- program arguments and checks other statuses.
import System
import IO (try, ioeGetErrorString)

main :: IO ()
main = do
  args <- getArgs
  name <- getProgName
  print (args, name)
  path <- getEnv "PATH"
  print (not (null path))
  unset <- try (getEnv "TARN_NO_SUCH_VARIABLE_IS_SET")
  putStrLn (either ioeGetErrorString id unset)
  system "echo from the shell; echo to its error >&2; exit 3" >>= print
  system "test -n \"$TMPDIR\"" >>= print
  system "kill -TERM $$" >>= print
  zero <- try (exitWith (ExitFailure 0))
  putStrLn (either ioeGetErrorString (const "exited") zero)
  print (ExitSuccess, ExitFailure 3, ExitFailure 2 < ExitFailure 3, ExitSuccess == ExitFailure 0)
  putStrLn "before exit"
  exitWith ExitSuccess
  putStrLn "after exit"
