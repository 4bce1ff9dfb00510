-- The Maybe library: functions on optional values and lists of them.
module Maybe (
    Maybe(Nothing, Just), maybe,
    isJust, isNothing, fromJust, fromMaybe, listToMaybe, maybeToList,
    catMaybes, mapMaybe, unfoldr
  ) where

isJust, isNothing :: Maybe a -> Bool
isJust (Just _) = True
isJust Nothing  = False
isNothing       = maybe True (const False)

fromJust :: Maybe a -> a
fromJust (Just x) = x
fromJust Nothing  = error "Maybe.fromJust: Nothing"

fromMaybe :: a -> Maybe a -> a
fromMaybe d = maybe d id

listToMaybe :: [a] -> Maybe a
listToMaybe []      = Nothing
listToMaybe (x : _) = Just x

maybeToList :: Maybe a -> [a]
maybeToList Nothing  = []
maybeToList (Just x) = [x]

catMaybes :: [Maybe a] -> [a]
catMaybes ms = [ x | Just x <- ms ]

mapMaybe :: (a -> Maybe b) -> [a] -> [b]
mapMaybe f = catMaybes . map f

-- unfoldr f b builds a list from the seed b: f gives the next element and
-- the seed after it, or Nothing to end the list.
unfoldr :: (b -> Maybe (a, b)) -> b -> [a]
unfoldr f b = case f b of
                Nothing      -> []
                Just (x, b') -> x : unfoldr f b'
