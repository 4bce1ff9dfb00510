-- Records: construction, selection, update, pattern matching on fields,
-- derived instances, and Maybe and Either in a small inventory.
module Main where

data Item = Item { name :: String, price :: Int, count :: Int }
            deriving (Show, Eq)

data Colour = Red | Green | Blue deriving (Show, Eq, Ord, Enum, Bounded)

data Point = Point { px, py :: Int } deriving (Show, Eq, Ord)

data Shape = Circle { centre :: Point, radius :: Int }
           | Box { corner :: Point, width, height :: Int }
           deriving Show

inventory :: [Item]
inventory = [ Item { name = "pen", price = 3, count = 10 }
            , Item "book" 12 2
            , Item { count = 0, name = "lamp", price = 25 } ]

restock :: Int -> Item -> Item
restock n it = it { count = count it + n }

value :: Item -> Int
value Item { price = p, count = c } = p * c

findItem :: String -> [Item] -> Either String Item
findItem n items = case [ it | it <- items, name it == n ] of
                     [it] -> Right it
                     []   -> Left ("no item " ++ n)
                     _    -> Left ("several items " ++ n)

sell :: String -> Int -> [Item] -> Maybe [Item]
sell n k items = case findItem n items of
                   Right it | count it >= k -> Just (map (\i -> if name i == n then i { count = count i - k } else i) items)
                   _                        -> Nothing

area :: Shape -> Int
area (Circle _ r) = 3 * r * r
area Box { width = w, height = h } = w * h

main :: IO ()
main = do
  mapM_ print inventory
  print (map value inventory, sum (map value inventory))
  print (restock 5 (inventory !! 2))
  print (findItem "book" inventory)
  print (findItem "desk" inventory)
  print (fmap (map count) (sell "pen" 4 inventory))
  print (fmap (map count) (sell "book" 3 inventory))
  print [minBound .. maxBound :: Colour]
  print (succ Red, pred Blue, fromEnum Blue, toEnum 1 :: Colour, [Red ..])
  print (Point 1 2 < Point 1 3, maximum [Point 0 9, Point 2 (-1), Point 2 (-3)])
  let shapes = [Circle (Point 0 0) 2, Box { corner = Point 1 1, width = 3, height = 4 }]
  print shapes
  print (map area shapes, radius (head shapes), px (corner (shapes !! 1)))
  print ((shapes !! 1) { height = 10 })
