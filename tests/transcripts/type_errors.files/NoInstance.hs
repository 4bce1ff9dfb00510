module NoInstance where

data Token = Token Int

tokenText = show (Token 1)
