module P where
import Q
p = 1
