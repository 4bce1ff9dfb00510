module Lost where

import Nowhere

x = 1
