module A where

x = 1
