-- A join of two relations of 27,000 records each: employees (key,
-- department, salary) and projects (key, department, hours), made by a
-- small linear congruential generator.  Both are sorted on the department
-- by merge sort and joined by merging, every employee with every project
-- of the same department; then the totals per group of departments and
-- over all.
module Main where

type Employee = (Int, Int, Int)  -- key, department, salary
type Project = (Int, Int, Int)   -- key, department, hours

-- x' = (7141 x + 54773) mod 259200 stays below 2^31.
randoms :: Int -> [Int]
randoms seed = tail (iterate (\x -> (x * 7141 + 54773) `mod` 259200) seed)

records :: Int -> Int -> Int -> [(Int, Int, Int)]
records seed departments scale = zipWith3 record [1 ..] rs (tail rs)
  where
    rs = take 27001 (randoms seed)
    record k r r' = (k, r `mod` departments, 1 + r' `mod` scale)

employees :: [Employee]
employees = records 1 9000 1000

projects :: [Project]
projects = records 2 9000 20

department :: (Int, Int, Int) -> Int
department (_, d, _) = d

msortOn :: (a -> Int) -> [a] -> [a]
msortOn key = go
  where
    go [] = []
    go [x] = [x]
    go xs = let (as, bs) = halve xs in merge (go as) (go bs)
    halve (x : y : rest) = let (as, bs) = halve rest in (x : as, y : bs)
    halve xs = (xs, [])
    merge [] ys = ys
    merge xs [] = xs
    merge (x : xs) (y : ys)
      | key x <= key y = x : merge xs (y : ys)
      | otherwise = y : merge (x : xs) ys

-- The merge join of two lists sorted on the department.
join :: [Employee] -> [Project] -> [(Int, Int, Int, Int)]
join [] _ = []
join _ [] = []
join es@(e : _) ps@(p : _)
  | de < dp = join (dropWhile ((== de) . department) es) ps
  | de > dp = join es (dropWhile ((== dp) . department) ps)
  | otherwise = [ (ke, kp, de, s * h) | (ke, _, s) <- esame, (kp, _, h) <- psame ] ++ join es' ps'
  where
    de = department e
    dp = department p
    (esame, es') = span ((== de) . department) es
    (psame, ps') = span ((== dp) . department) ps

main :: IO ()
main = do
  let joined = join (msortOn department employees) (msortOn department projects)
  print (length employees, length projects, length joined)
  mapM_ print (take 4 joined)
  print [ sum [ c | (_, _, d, c) <- joined, d `div` 1000 == g ] | g <- [0 .. 8] ]
  print (sum [ c | (_, _, _, c) <- joined ], maximum [ ke + kp | (ke, kp, _, _) <- joined ])
