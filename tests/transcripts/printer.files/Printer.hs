-- Values for the built-in printer: infix constructors, records, negative
-- fields.
module Printer where

infixl 6 :+:
infix 4 `Op`

data Expr = Lit Int | Expr :+: Expr | Neg Expr
data Op = Op Int Int
data Point = Point { px :: Int, py :: Int }

-- The prelude exports no handles; the standard output's is declared here.
data Handle
primitive stdout :: Handle

ones :: [Int]
ones = 1 : ones

class Size a where
  size :: a -> Int

instance Size Expr where
  size (Lit _) = 1
  size (a :+: b) = size a + size b
  size (Neg e) = size e
