module Q where
import P
q = 1
