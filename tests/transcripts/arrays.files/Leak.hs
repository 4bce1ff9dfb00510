module Leak where

import ST

-- the variable would outlive its thread
leak = runST (newVar 'x')
