-- Parser combinators as plain functions, and an evaluator for arithmetic
-- expressions with precedence, parentheses, unary minus and variables.
module Main where

infixl 1 `bind`
infixr 3 `orElse`

type Parser a = String -> [(a, String)]

unit :: a -> Parser a
unit x s = [(x, s)]

bind :: Parser a -> (a -> Parser b) -> Parser b
bind p f s = concat [ f x rest | (x, rest) <- p s ]

orElse :: Parser a -> Parser a -> Parser a
orElse p q s = case p s of
                 [] -> q s
                 rs -> rs

item :: Parser Char
item []     = []
item (c:cs) = [(c, cs)]

sat :: (Char -> Bool) -> Parser Char
sat ok = item `bind` \c -> if ok c then unit c else failP

failP :: Parser a
failP _ = []

many1, many0 :: Parser a -> Parser [a]
many1 p = p `bind` \x -> many0 p `bind` \xs -> unit (x : xs)
many0 p = many1 p `orElse` unit []

isDigitC, isAlphaC, isBlank :: Char -> Bool
isDigitC c = c >= '0' && c <= '9'
isAlphaC c = c >= 'a' && c <= 'z'
isBlank c  = c == ' '

token :: Parser a -> Parser a
token p = p `bind` \x -> many0 (sat isBlank) `bind` \_ -> unit x

symbol :: Char -> Parser Char
symbol c = token (sat (== c))

number :: Parser Int
number = token (many1 (sat isDigitC)) `bind` \ds -> unit (foldl (\n d -> 10 * n + fromEnum d - fromEnum '0') 0 ds)

identifier :: Parser String
identifier = token (many1 (sat isAlphaC))

data Expr = Num Int | Var String | Neg Expr | Bin Char Expr Expr
            deriving Show

-- expr   -> term { ('+' | '-') term }
-- term   -> factor { ('*' | '/') factor }
-- factor -> number | identifier | '-' factor | '(' expr ')'
chainl :: Parser Expr -> Parser Char -> Parser Expr
chainl p op = p `bind` rest
  where rest x = (op `bind` \o -> p `bind` \y -> rest (Bin o x y)) `orElse` unit x

expr, term, factor :: Parser Expr
expr   = chainl term (symbol '+' `orElse` symbol '-')
term   = chainl factor (symbol '*' `orElse` symbol '/')
factor = (number `bind` \n -> unit (Num n))
         `orElse` (identifier `bind` \v -> unit (Var v))
         `orElse` (symbol '-' `bind` \_ -> factor `bind` \e -> unit (Neg e))
         `orElse` (symbol '(' `bind` \_ -> expr `bind` \e -> symbol ')' `bind` \_ -> unit e)

parse :: String -> Maybe Expr
parse s = case expr (dropWhile isBlank s) of
            [(e, "")] -> Just e
            _         -> Nothing

eval :: [(String, Int)] -> Expr -> Either String Int
eval _   (Num n)     = Right n
eval env (Var v)     = maybe (Left ("unbound " ++ v)) Right (lookup v env)
eval env (Neg e)     = either Left (Right . negate) (eval env e)
eval env (Bin o a b) = case (eval env a, eval env b) of
                         (Right x, Right y) -> apply o x y
                         (Left m, _)        -> Left m
                         (_, Left m)        -> Left m
  where apply '+' x y = Right (x + y)
        apply '-' x y = Right (x - y)
        apply '*' x y = Right (x * y)
        apply '/' x y | y == 0    = Left "division by zero"
                      | otherwise = Right (x `div` y)
        apply c _ _ = Left ("bad operator " ++ [c])

examples :: [String]
examples = [ "1 + 2 * 3", "(1 + 2) * 3", "10 - 4 - 3", "-7 / 2", "x * (y + 2)",
             "2 * -3", "8 / (4 - 4)", "z + 1", "3 +", "((42))" ]

main :: IO ()
main = mapM_ run examples
  where env = [("x", 6), ("y", 5)]
        run s = case parse s of
                  Nothing -> putStrLn (s ++ " => no parse")
                  Just e  -> do putStrLn (s ++ " => " ++ show e)
                                putStrLn ("  = " ++ either ("error: " ++) show (eval env e))
