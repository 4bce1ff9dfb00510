-- Each composition doubles the type of q as a tree, but adds only one node
-- to it as a graph: checking it must take time in the size of the graph.
module Wide where

p x = (x, x)

q = const 'a' (p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p . p)

pair = p . p . p
