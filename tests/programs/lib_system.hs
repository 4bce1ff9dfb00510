-- The System library at its simplest: no arguments, the program's name,
-- the environment, a command that cannot run here, and an exit status
-- of success.  tests/tarn_run/exit_codes.sh gives a program arguments
-- and checks other statuses.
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
  zero <- try (exitWith (ExitFailure 0))
  putStrLn (either ioeGetErrorString (const "exited") zero)
  print (ExitSuccess, ExitFailure 3, ExitFailure 2 < ExitFailure 3, ExitSuccess == ExitFailure 0)
  putStrLn "before exit"
  exitWith ExitSuccess
  putStrLn "after exit"
