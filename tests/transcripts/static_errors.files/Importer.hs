module Importer where

import Ok (Shape(..), perimeter)

t = Circle 1
