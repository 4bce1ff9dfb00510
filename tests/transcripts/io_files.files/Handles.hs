-- Handles, the program's environment and references, which the prelude
-- does not export: declared here on their primitives, as a library module
-- declares them, for the transcript to use.
module Handles where

data Handle
data Ref a
-- The first three constructors are the modes the file primitives know.
data IOMode = ReadMode | WriteMode | AppendMode | ReadWriteMode
data ExitCode = ExitSuccess | ExitFailure Int deriving Show

primitive stdin, stdout, stderr :: Handle
primitive openFile :: FilePath -> IOMode -> IO Handle
primitive hGetChar :: Handle -> IO Char
primitive hPutChar :: Handle -> Char -> IO ()
primitive hPutStr :: Handle -> String -> IO ()
primitive hGetContents :: Handle -> IO String
primitive hClose :: Handle -> IO ()
primitive hIsEOF :: Handle -> IO Bool
primitive getEnv :: String -> IO String
primitive primSystem :: String -> IO Int
primitive primArgc :: IO Int
primitive primArgv :: Int -> IO String
primitive newRef :: a -> IO (Ref a)
primitive getRef :: Ref a -> IO a
primitive setRef :: Ref a -> a -> IO ()
primitive eqRef :: Ref a -> Ref a -> Bool

hPutStrLn :: Handle -> String -> IO ()
hPutStrLn h s = hPutStr h s >> hPutChar h '\n'

getArgs :: IO [String]
getArgs = primArgc >>= \n -> mapM primArgv [1 .. n - 1]

getProgName :: IO String
getProgName = primArgv 0

system :: String -> IO ExitCode
system cmd = primSystem cmd >>= \n -> return (if n == 0 then ExitSuccess else ExitFailure n)
