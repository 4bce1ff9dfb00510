-- The Char library over the 256 character codes: classification,
-- digits, case and codes.
import Char

main :: IO ()
main = do
  let sample = "aZ5 \t\n!~\DEL\128\255_"
  print [ (isAscii c, isControl c, isPrint c, isSpace c) | c <- sample ]
  print [ (isUpper c, isLower c, isAlpha c, isDigit c, isAlphanum c) | c <- "aZ5_ " ]
  print (filter isOctDigit "0789", filter isHexDigit "09afAFgG")
  print (map digitToInt "09afAF", map intToDigit [0, 9, 10, 15])
  print (map toUpper "hello, World 1!", map toLower "HELLO, world 1!")
  print (ord 'A', ord '\0', ord '\255', chr 97)
  print (chr 0, [chr (ord c + 1) | c <- "HAL"])
  print (length (filter isPrint [minBound .. '\127']), length (filter isControl ['\0' .. '\255']))
  print (readLitChar "\\nrest", readLitChar "\\65x", readLitChar "\\SOHx", lexLitChar "\\tabc")
  putStrLn (showLitChar '\n' (showLitChar '\DEL' (showLitChar 'q' "")))
