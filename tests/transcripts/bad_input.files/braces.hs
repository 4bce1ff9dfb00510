f = do { a; { b }
}
}
