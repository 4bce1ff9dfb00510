module Importer where

import Ok (next, previous)

twice = next . next
