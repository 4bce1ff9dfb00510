Some text
> f = 1
