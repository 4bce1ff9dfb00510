-- The Char library: classification and conversion of characters.  Tarn's
-- characters are the 256 codes of Latin-1; the letters and digits are the
-- ASCII ones, as in the Prelude's own lexing and reading.  Most of these
-- the Prelude defines for its own use, and this module exports them.
module Char (
    isAscii, isControl, isPrint, isSpace, isUpper, isLower,
    isAlpha, isDigit, isOctDigit, isHexDigit, isAlphanum,
    digitToInt, intToDigit, toUpper, toLower, ord, chr,
    readLitChar, showLitChar, lexLitChar
  ) where

import Prelude
import Prelude (isSpace, isUpper, isLower, isAlpha, isDigit, isOctDigit, isHexDigit,
                isAlphanum, digitToInt, readLitChar, showLitChar, lexLitChar,
                primCharToInt, primIntToChar)

isAscii, isControl, isPrint :: Char -> Bool
isAscii c   = c < '\128'
-- The control characters of Latin-1: below the blank, DEL, and the 32
-- codes after it; every other character is printable.
isControl c = c < ' ' || c >= '\DEL' && c < '\160'
isPrint c   = not (isControl c)

intToDigit :: Int -> Char
intToDigit i
  | i >= 0 && i <= 9   = primIntToChar (i + 48)
  | i >= 10 && i <= 15 = primIntToChar (i + 87)
  | otherwise          = error "Char.intToDigit: not a digit"

toUpper, toLower :: Char -> Char
toUpper c = if isLower c then primIntToChar (primCharToInt c - 32) else c
toLower c = if isUpper c then primIntToChar (primCharToInt c + 32) else c

ord :: Char -> Int
ord = primCharToInt

chr :: Int -> Char
chr n = if n >= 0 && n <= 255 then primIntToChar n else error "Char.chr: code out of range"
