import System

main :: IO ()
main = system "echo never" >>= print
