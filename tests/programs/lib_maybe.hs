-- The Maybe library.
import Maybe

main :: IO ()
main = do
  print (isJust (Just 'a'), isJust (Nothing :: Maybe Int), isNothing (Nothing :: Maybe Int), isNothing (Just ()))
  print (fromJust (Just 'x'), fromMaybe 0 (Nothing :: Maybe Int), fromMaybe 0 (Just (5 :: Int)))
  print (listToMaybe [1, 2, 3 :: Int], listToMaybe "", maybeToList (Just 'q'), maybeToList (Nothing :: Maybe Char))
  print (catMaybes [Just 1, Nothing, Just 3, Nothing :: Maybe Int], catMaybes ([] :: [Maybe Int]))
  print (mapMaybe (\x -> if x > 2 then Just (x * x) else Nothing) [1 .. 5 :: Int])
  print (maybe "none" show (Just (3 :: Int)), take 3 (mapMaybe Just [1 :: Int ..]))
  print (unfoldr (\(a, b) -> if a > 50 then Nothing else Just (a, (b, a + b))) (0 :: Int, 1 :: Int))
