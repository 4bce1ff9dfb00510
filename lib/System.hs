-- The System library: the program's arguments and environment, commands,
-- and ending the program with an exit status.  At the prompt a program's
-- name is "Tarn" and it has no arguments; tarn-run FILE ARGUMENT... names
-- it after FILE and gives it the words after FILE, and the status of
-- exitWith becomes that of the process.  A command runs in the user's
-- shell, as the shell escape does, and its exit status is the result.
module System (ExitCode(ExitSuccess, ExitFailure), getArgs, getProgName, getEnv, system, exitWith) where

data ExitCode = ExitSuccess | ExitFailure Int deriving (Eq, Ord, Show)

primitive getEnv :: String -> IO String
primitive primSystem :: String -> IO Int
primitive primArgc :: IO Int
primitive primArgv :: Int -> IO String
primitive primExitWith :: Int -> IO a

getArgs :: IO [String]
getArgs = primArgc >>= \n -> mapM primArgv [1 .. n - 1]

getProgName :: IO String
getProgName = primArgv 0

system :: String -> IO ExitCode
system command = primSystem command >>= \n -> return (if n == 0 then ExitSuccess else ExitFailure n)

-- ExitFailure 0 would be success in disguise, so it is refused.
exitWith :: ExitCode -> IO a
exitWith ExitSuccess = primExitWith 0
exitWith (ExitFailure n)
  | n == 0    = fail (userError "System.exitWith: ExitFailure 0")
  | otherwise = primExitWith n
