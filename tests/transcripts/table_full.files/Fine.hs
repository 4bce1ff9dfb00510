module Fine where
ok = True
