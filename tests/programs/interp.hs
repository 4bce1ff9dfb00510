-- A small interpreter for a first-order language with integer variables,
-- assignment, while loops, conditionals and output, run on a few programs.
module Main where

data Exp = Lit Int | V String | Add Exp Exp | Sub Exp Exp | Mul Exp Exp
         | Less Exp Exp | Equal Exp Exp
         deriving (Show, Eq)

data Stmt = Assign String Exp
          | While Exp [Stmt]
          | If Exp [Stmt] [Stmt]
          | Print Exp
          deriving Show

type Store = [(String, Int)]

evalE :: Store -> Exp -> Int
evalE _ (Lit n)     = n
evalE s (V x)       = case lookup x s of
                        Just v  -> v
                        Nothing -> error ("undefined variable " ++ x)
evalE s (Add a b)   = evalE s a + evalE s b
evalE s (Sub a b)   = evalE s a - evalE s b
evalE s (Mul a b)   = evalE s a * evalE s b
evalE s (Less a b)  = if evalE s a < evalE s b then 1 else 0
evalE s (Equal a b) = if evalE s a == evalE s b then 1 else 0

update :: String -> Int -> Store -> Store
update x v []            = [(x, v)]
update x v ((y, w) : s)
  | x == y    = (x, v) : s
  | otherwise = (y, w) : update x v s

-- Running a statement list gives the final store and the output, in order.
exec :: Store -> [Stmt] -> (Store, [Int])
exec s []       = (s, [])
exec s (st : k) = let (s1, out1) = step s st
                      (s2, out2) = exec s1 k
                  in (s2, out1 ++ out2)

step :: Store -> Stmt -> (Store, [Int])
step s (Assign x e) = (update x (evalE s e) s, [])
step s (Print e)    = (s, [evalE s e])
step s (If c t e)
  | evalE s c /= 0  = exec s t
  | otherwise       = exec s e
step s w@(While c body)
  | evalE s c /= 0  = let (s1, out1) = exec s body
                          (s2, out2) = step s1 w
                      in (s2, out1 ++ out2)
  | otherwise       = (s, [])

factorialProg :: Int -> [Stmt]
factorialProg n =
  [ Assign "n" (Lit n), Assign "acc" (Lit 1)
  , While (Less (Lit 0) (V "n"))
      [ Assign "acc" (Mul (V "acc") (V "n")), Assign "n" (Sub (V "n") (Lit 1)) ]
  , Print (V "acc") ]

fibProg :: Int -> [Stmt]
fibProg k =
  [ Assign "a" (Lit 0), Assign "b" (Lit 1), Assign "i" (Lit 0)
  , While (Less (V "i") (Lit k))
      [ Print (V "a"), Assign "t" (Add (V "a") (V "b")), Assign "a" (V "b"), Assign "b" (V "t")
      , Assign "i" (Add (V "i") (Lit 1)) ] ]

collatzProg :: Int -> [Stmt]
collatzProg n =
  [ Assign "x" (Lit n), Assign "steps" (Lit 0)
  , While (Less (Lit 1) (V "x"))
      [ Assign "half" (Lit 0), Assign "y" (V "x")
      , While (Less (Lit 1) (V "y")) [ Assign "y" (Sub (V "y") (Lit 2)), Assign "half" (Add (V "half") (Lit 1)) ]
      , If (Equal (V "y") (Lit 0)) [ Assign "x" (V "half") ] [ Assign "x" (Add (Mul (Lit 3) (V "x")) (Lit 1)) ]
      , Assign "steps" (Add (V "steps") (Lit 1)) ]
  , Print (V "steps") ]

main :: IO ()
main = do
  print (snd (exec [] (factorialProg 7)))
  print (snd (exec [] (fibProg 15)))
  print (map (\n -> head (snd (exec [] (collatzProg n)))) [1 .. 12])
  let (store, _) = exec [] (factorialProg 5)
  print store
  print (Add (Lit 1) (V "x") == Add (Lit 1) (V "x"), Lit 2 == Lit 3)
  print (take 2 (factorialProg 3))
