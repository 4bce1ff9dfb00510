-- The IO library: handles, the tests on I/O errors, and actions that
-- clean up after themselves.  Writing to a handle goes out as it is
-- written (hPutStr flushes after every character), so the buffering
-- modes are accepted and change nothing.  What Tarn's handles cannot do
-- (looking ahead, waiting for input, seeking from the end) fails with an
-- error that says so.
module IO (
    Handle, HandlePosn,
    IOMode(ReadMode, WriteMode, AppendMode, ReadWriteMode),
    BufferMode(NoBuffering, LineBuffering, BlockBuffering),
    SeekMode(AbsoluteSeek, RelativeSeek, SeekFromEnd),
    stdin, stdout, stderr,
    openFile, hClose, hFileSize, hIsEOF, isEOF,
    hSetBuffering, hGetBuffering, hFlush,
    hGetPosn, hSetPosn, hSeek, hIsSeekable,
    hWaitForInput, hReady, hGetChar, hGetLine, hLookAhead, hGetContents,
    hPutChar, hPutStr, hPutStrLn, hPrint,
    hIsOpen, hIsClosed, hIsReadable, hIsWritable,
    isAlreadyExistsError, isDoesNotExistError, isAlreadyInUseError,
    isFullError, isEOFError, isIllegalOperation, isPermissionError,
    isUserError, ioeGetErrorString, ioeGetHandle, ioeGetFileName,
    try, bracket, bracket_
  ) where

import Prelude
import Prelude (primShowIOError)

data Handle

-- The first three modes are those the handle table opens files in; a
-- file cannot be opened for reading and writing at once.
data IOMode = ReadMode | WriteMode | AppendMode | ReadWriteMode
              deriving (Eq, Ord, Enum, Show)
data BufferMode = NoBuffering | LineBuffering | BlockBuffering (Maybe Int)
                  deriving (Eq, Ord, Show)
data SeekMode = AbsoluteSeek | RelativeSeek | SeekFromEnd
                deriving (Eq, Ord, Enum, Show)

-- A position is the handle with its offset, so that hSetPosn needs only
-- the position.
data HandlePosn = HandlePosn Handle Int deriving Eq

primitive stdin, stdout, stderr :: Handle
primitive openFile :: FilePath -> IOMode -> IO Handle
primitive hClose, hFlush :: Handle -> IO ()
primitive hIsEOF, hIsOpen, hIsClosed, hIsReadable, hIsWritable :: Handle -> IO Bool
primitive hFileSize :: Handle -> IO Integer
primitive hGetChar :: Handle -> IO Char
primitive hGetContents :: Handle -> IO String
primitive hPutChar :: Handle -> Char -> IO ()
primitive hPutStr :: Handle -> String -> IO ()
primitive primGetPosn "hGetPosn" :: Handle -> IO Int
primitive primSetPosn "hSetPosn" :: Handle -> Int -> IO ()
primitive primEqHandle :: Handle -> Handle -> Bool
primitive isAlreadyExistsError, isAlreadyInUseError, isFullError,
          isEOFError, isIllegalOperation, isPermissionError, isUserError :: IOError -> Bool
primitive ioeGetHandle :: IOError -> Maybe Handle
primitive ioeGetFileName :: IOError -> Maybe FilePath

instance Eq Handle where
    (==) = primEqHandle

isEOF :: IO Bool
isEOF = hIsEOF stdin

-- Closed handles fail as they do for hFlush.
hSetBuffering :: Handle -> BufferMode -> IO ()
hSetBuffering h _ = hFlush h

hGetPosn :: Handle -> IO HandlePosn
hGetPosn h = primGetPosn h >>= (return . HandlePosn h)

hSetPosn :: HandlePosn -> IO ()
hSetPosn (HandlePosn h p) = primSetPosn h p

hSeek :: Handle -> SeekMode -> Integer -> IO ()
hSeek h AbsoluteSeek n = primSetPosn h (fromInteger n)
hSeek h RelativeSeek n = primGetPosn h >>= \p -> primSetPosn h (p + fromInteger n)
hSeek _ SeekFromEnd _  = primNotAvailable "hSeek from the end"

hIsSeekable :: Handle -> IO Bool
hIsSeekable h = (primGetPosn h >> return True) `catch` const (return False)

hGetBuffering :: Handle -> IO BufferMode
hGetBuffering _ = primNotAvailable "hGetBuffering"

hWaitForInput :: Handle -> Int -> IO Bool
hWaitForInput _ _ = primNotAvailable "hWaitForInput"

hReady :: Handle -> IO Bool
hReady _ = primNotAvailable "hReady"

hLookAhead :: Handle -> IO Char
hLookAhead _ = primNotAvailable "hLookAhead"

primNotAvailable :: String -> IO a
primNotAvailable what = fail (userError ("IO." ++ what ++ " is not available in Tarn"))

-- The characters up to the end of the line or of the input, without the
-- newline; at the end of the input with nothing read, hGetChar's failure.
hGetLine :: Handle -> IO String
hGetLine h = hGetChar h >>= primLineFrom h

primLineFrom :: Handle -> Char -> IO String
primLineFrom h c
  | c == '\n' = return ""
  | otherwise = (hGetChar h `catch` const (return '\n')) >>= primLineFrom h >>= (return . (c :))

hPutStrLn :: Handle -> String -> IO ()
hPutStrLn h s = hPutStr h s >> hPutChar h '\n'

hPrint :: Show a => Handle -> a -> IO ()
hPrint h x = hPutStrLn h (show x)

-- A file or variable that is not there: the error's description says so.
isDoesNotExistError :: IOError -> Bool
isDoesNotExistError e = take (length notFound) (primShowIOError e) == notFound
  where notFound = "File or variable not found: "

-- A user error's own message; the whole description for the others.
ioeGetErrorString :: IOError -> String
ioeGetErrorString e = if isUserError e then drop (length "User error: ") (primShowIOError e) else primShowIOError e

try :: IO a -> IO (Either IOError a)
try m = (m >>= (return . Right)) `catch` (return . Left)

-- after runs whether m succeeds or fails, and a failure of m is passed on.
bracket :: IO a -> (a -> IO b) -> (a -> IO c) -> IO c
bracket before after m = before >>= \x -> try (m x) >>= \r -> after x >> either fail return r

bracket_ :: IO a -> (a -> IO b) -> IO c -> IO c
bracket_ before after m = bracket before after (const m)
