-- The IO library: a file written and read back through handles, lines,
-- positions, the handle tests, standard input and error, I/O errors and
-- their tests, and try and bracket.  Files go in the run's own TMPDIR.
import IO
import System (getEnv)

report :: Either IOError a -> String
report (Left e)  = "failed: " ++ ioeGetErrorString e
report (Right _) = "succeeded"

main :: IO ()
main = do
  dir <- getEnv "TMPDIR"
  let file = dir ++ "/lib_io.txt"
  h <- openFile file WriteMode
  hPutStr h "first line\nsecond"
  hPutChar h '\n'
  hPrint h (ReadMode, Just (-3 :: Int))
  hPutStrLn h "no newline follows"
  hPutStr h "last"
  print (h == h, h == stdout, stdin == stdin)
  w <- sequence' [hIsOpen h, hIsClosed h, hIsReadable h, hIsWritable h]
  print w
  hClose h
  c <- sequence' [hIsOpen h, hIsClosed h]
  print c
  closed <- try (hPutStr h "more")
  putStrLn (report closed)
  h2 <- openFile file ReadMode
  l1 <- hGetLine h2
  p <- hGetPosn h2
  l2 <- hGetLine h2
  hSetPosn p
  l2' <- hGetLine h2
  print (l1, l2, l2 == l2')
  hSeek h2 AbsoluteSeek 0
  ch <- hGetChar h2
  hSeek h2 RelativeSeek 5
  rest <- hGetLine h2
  print (ch, rest)
  seekable <- hIsSeekable h2
  print seekable
  lines3 <- sequence' [hGetLine h2, hGetLine h2, hGetLine h2]
  print lines3
  atEnd <- hIsEOF h2
  past <- try (hGetLine h2)
  atEnd' <- hIsEOF h2
  print (atEnd, report past, atEnd')
  hClose h2
  h3 <- openFile file AppendMode
  hPutStrLn h3 "!"
  hFileSize h3 >>= print
  hClose h3
  h4 <- openFile file ReadMode
  s <- hGetContents h4
  putStr (unlines (map reverse (lines s)))
  again <- try (hGetChar h4)
  putStrLn (report again)
  missing <- try (openFile (dir ++ "/missing.txt") ReadMode)
  print (either (\e -> (isDoesNotExistError e, isIllegalOperation e)) (const (False, False)) missing)
  both <- try (openFile file ReadWriteMode)
  print (either isIllegalOperation (const False) both)
  r <- try (readFile (dir ++ "/missing.txt"))
  print (either (\e -> (isUserError e, isDoesNotExistError e, ioeGetFileName e == Just (dir ++ "/missing.txt"))) (const (False, False, False)) r)
  u <- try (fail (userError "my own failure") :: IO ())
  print (either (\e -> (isUserError e, isIllegalOperation e, ioeGetErrorString e, ioeGetFileName e)) (const (False, False, "", Nothing)) u)
  size <- try (hFileSize stdin)
  putStrLn (report size)
  look <- try (hLookAhead stdin)
  putStrLn (report look)
  v <- bracket (return 10) (\_ -> putStrLn "released") (\x -> return (x * 2 :: Int))
  print v
  b <- try (bracket_ (putStrLn "acquired") (const (putStrLn "released after failure")) (fail (userError "inside") :: IO ()))
  putStrLn (report b)
  hSetBuffering stdout NoBuffering
  hPutStrLn stderr "to standard error"
  name <- hGetLine stdin
  eof <- isEOF
  rest' <- hGetContents stdin
  print (name, eof, length (lines rest'))
  print [BlockBuffering Nothing, LineBuffering, BlockBuffering (Just 512)]
  print ([ReadMode ..], [AbsoluteSeek .. SeekFromEnd], succ ReadMode, ReadMode < AppendMode)

-- The Prelude's sequence gives (); this one keeps the results.
sequence' :: [IO a] -> IO [a]
sequence' = accumulate
