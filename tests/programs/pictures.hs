-- Pictures drawn with characters, built from a few combinators: pictures
-- side by side and on top of each other, mirrored, rotated, scaled,
-- framed and laid over each other, shapes computed from coordinates, and
-- text in a small bitmap font.
module Main where

type Picture = [String]

width p = if null p then 0 else length (head p)
height p = length p

blank w h = replicate h (replicate w ' ')

above p q = p ++ q
beside p q = zipWith (++) p q

-- Pictures of different sizes are padded before they are combined.
padTo w h p = map pad p ++ blank w (h - height p)
  where pad row = row ++ replicate (w - length row) ' '

besideAll ps = foldr1 beside (map (padTo w h) ps)
  where w = maximum (map width ps)
        h = maximum (map height ps)
aboveAll ps = foldr1 above (map (padTo w 0) ps)
  where w = maximum (map width ps)

spaced n ps = foldr1 (\p q -> beside p (beside (blank n (height p)) q)) ps

flipH p = map reverse p
flipV p = reverse p
columns [] = []
columns rows
  | any null rows = []
  | otherwise = map head rows : columns (map tail rows)
rotate p = flipH (columns p)

scale n p = concatMap (replicate n) (map (concatMap (replicate n)) p)

frame p = [corner] ++ map side p ++ [corner]
  where corner = "+" ++ replicate (width p) '-' ++ "+"
        side row = "|" ++ row ++ "|"

overlay p q = zipWith (zipWith pick) p q
  where pick ' ' d = d
        pick c _ = c

invert p = map (map swap) p
  where swap c
          | c == '#' = '.'
          | c == '.' = '#'
          | otherwise = c

-- Shapes from a test on the coordinates of each cell.
shape w h inside = [[if inside x y then '#' else '.' | x <- [0 .. w - 1]] | y <- [0 .. h - 1]]

disc r = shape (2 * r + 1) (2 * r + 1) (\x y -> sq (x - r) + sq (y - r) <= r * r)
  where sq v = v * v
ring r t = shape (2 * r + 1) (2 * r + 1) inRing
  where inRing x y = let d = sq (x - r) + sq (y - r) in d <= r * r && d >= (r - t) * (r - t)
        sq v = v * v
triangle n = shape (2 * n - 1) n (\x y -> abs (x - (n - 1)) <= y)
checker n k = shape (n * k) (n * k) (\x y -> even (x `div` k + y `div` k))
diagonal n = shape n n (\x y -> x == y || x + y == n - 1)

-- A grey scale: a level from 0 to 9 becomes a character of that density.
shade v
  | v <= 0 = ' '
  | v == 1 = '.'
  | v == 2 = ':'
  | v == 3 = '-'
  | v == 4 = '='
  | v == 5 = '+'
  | v == 6 = '*'
  | v == 7 = '%'
  | v == 8 = '@'
  | otherwise = '#'

gradient w h = [[shade ((x + y) * 9 `div` (w + h - 2)) | x <- [0 .. w - 1]] | y <- [0 .. h - 1]]

-- A font of five rows of five bits, the highest bit the leftmost column.
glyph 'A' = [14, 17, 31, 17, 17]
glyph 'B' = [30, 17, 30, 17, 30]
glyph 'C' = [15, 16, 16, 16, 15]
glyph 'D' = [30, 17, 17, 17, 30]
glyph 'E' = [31, 16, 30, 16, 31]
glyph 'F' = [31, 16, 30, 16, 16]
glyph 'G' = [15, 16, 19, 17, 15]
glyph 'H' = [17, 17, 31, 17, 17]
glyph 'I' = [14, 4, 4, 4, 14]
glyph 'K' = [17, 18, 28, 18, 17]
glyph 'L' = [16, 16, 16, 16, 31]
glyph 'M' = [17, 27, 21, 17, 17]
glyph 'N' = [17, 25, 21, 19, 17]
glyph 'O' = [14, 17, 17, 17, 14]
glyph 'P' = [30, 17, 30, 16, 16]
glyph 'R' = [30, 17, 30, 18, 17]
glyph 'S' = [15, 16, 14, 1, 30]
glyph 'T' = [31, 4, 4, 4, 4]
glyph 'U' = [17, 17, 17, 17, 14]
glyph 'W' = [17, 17, 21, 27, 17]
glyph 'Y' = [17, 10, 4, 4, 4]
glyph '0' = [14, 19, 21, 25, 14]
glyph '1' = [4, 12, 4, 4, 14]
glyph '2' = [30, 1, 14, 16, 31]
glyph '4' = [18, 18, 31, 2, 2]
glyph '7' = [31, 1, 2, 4, 8]
glyph '9' = [14, 17, 15, 1, 14]
glyph _ = [0, 0, 0, 0, 0]

bitRow n = [if odd (n `div` 2 ^ i) then '#' else ' ' | i <- [4, 3 .. 0]]
letter c = map bitRow (glyph c)
banner s = spaced 1 (map letter s)

counts p = (length (filter (== '#') cs), length (filter (== '.') cs))
  where cs = concat p

draw title p = putStr (unlines ((title ++ ":") : p))

main = do
  draw "disc" (disc 3)
  draw "ring" (ring 4 1)
  draw "triangle and its mirror" (besideAll [triangle 4, flipV (triangle 4)])
  draw "checker" (frame (checker 3 2))
  draw "diagonals" (spaced 2 [diagonal 5, invert (diagonal 5), rotate (triangle 3)])
  draw "banner" (frame (banner "HASKELL 1997"))
  draw "more letters" (banner "BIG FONT WORDS")
  draw "scaled" (scale 2 (banner "42"))
  draw "overlay" (overlay (padTo 7 7 (triangle 4)) (disc 3))
  draw "rotations" (spaced 1 (map (padTo 5 5) [p, rotate p, rotate (rotate p), rotate (rotate (rotate p))]))
  draw "gradient" (frame (gradient 12 4))
  draw "stacked" (aboveAll [banner "UP", frame (diagonal 3), blank 1 1, triangle 2])
  print (map counts [disc 3, ring 4 1, checker 3 2, invert (diagonal 4)])
  print (width (banner "TARN"), height (scale 3 (disc 2)), map shade [0 .. 10])
  print (width (besideAll [disc 1, disc 2, disc 3]), height (aboveAll [disc 1, disc 2]))
  where p = letter 'R'
