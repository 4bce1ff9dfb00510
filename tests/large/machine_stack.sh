#!/usr/bin/env bash
# The large profile's machine stack under limits it cannot raise: with a
# hard stack limit of 16 MiB, recursion that needs more ends with "Control
# stack overflow" (not with a crash), the session goes on, and recursion
# that fits answers; with no limit at all, recursion a million levels deep
# answers (not with a second argument "shallow", for a build that lets
# evaluation use less of the stack).
set -u
tarn=$1
depth=${2:-deep}
failed=0
fail() { printf '%s\n' "$1"; failed=1; }
run() { env -u TARNFLAGS -u TARNHOME timeout 120 "$tarn" 2>&1; }

session=$'foldr (+) 0 [1 .. 1000000 :: Integer]\nfoldr (+) 0 [1 .. 10000 :: Integer]\n:q\n'
out=$(printf '%s' "$session" | (ulimit -S -s 16384 && ulimit -H -s 16384 && run))
want=$'Prelude> \nERROR: Control stack overflow\nPrelude> 50005000\nPrelude> [Leaving Tarn]'
got=$(printf '%s\n' "$out" | sed -n '/^Prelude> /,$p')
[ "$got" = "$want" ] || fail "with a 16 MiB stack, deep recursion did not end in the overflow message:
$out"

if [ "$depth" = deep ]; then
  out=$(printf 'foldr (+) 0 [1 .. 1000000 :: Integer]\n:q\n' | (ulimit -s unlimited && run))
  printf '%s\n' "$out" | grep -qx 'Prelude> 500000500000' || fail "with an unlimited stack, a million levels did not answer:
$out"
fi

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
