#!/usr/bin/env bash
# The room the prelude leaves to users: a script of 250 top-level functions
# loads and its functions answer; the interpreter starts in a heap of 22000
# pairs and evaluates there; and after start-up at the default heap at
# least 18000 pairs are free.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failed=0
fail() { printf '%s\n' "$1"; failed=1; }
run() { env -u TARNFLAGS -u TARNHOME timeout 60 "$tarn" "$@" 2>&1; }

# Functions of three shapes, each with its signature: arithmetic on its
# argument, a guard, and a use of the function before it.
{
  echo "module Many where"
  for i in $(seq 1 250); do
    case $((i % 3)) in
      0) printf 'f%d :: Int -> Int\nf%d x = x * %d + 1\n\n' "$i" "$i" "$i" ;;
      1) printf 'f%d :: Int -> Int\nf%d x | x > %d = x - %d\n      | otherwise = %d\n\n' "$i" "$i" "$i" "$i" "$i" ;;
      2) printf 'f%d :: Int -> Int\nf%d x = f%d x + %d\n\n' "$i" "$i" "$((i - 1))" "$i" ;;
    esac
  done
} > Many.hs
out=$(printf 'f3 10\nf100 150\nf100 7\nf101 0\nf250 251\nmap f249 [1, 2]\n:q\n' | run Many.hs)
# f101 0 = f100 0 + 101; f249 x = x * 249 + 1.
want=$'Many> 31\nMany> 50\nMany> 100\nMany> 201\nMany> 1\nMany> [250,499]\nMany> [Leaving Tarn]'
got=$(printf '%s\n' "$out" | grep '^Many> ')
[ "$got" = "$want" ] || fail "the 250 functions did not load or answer:
$out"

# A heap of 22000 pairs: the prelude loads and an expression runs.
out=$(printf 'sum [1 .. 100]\n:q\n' | run -h22000)
printf '%s\n' "$out" | grep -qx 'Prelude> 5050' || fail "-h22000 did not start and evaluate:
$out"

# The default heap after start-up.
out=$(printf ':gc\n:q\n' | run)
free=$(printf '%s\n' "$out" | sed -n 's/^Prelude> Garbage collection recovered \([0-9]*\) cells$/\1/p')
if [ -z "$free" ] || [ "$free" -lt 18000 ]; then
  fail "fewer than 18000 pairs free after start-up:
$out"
fi

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
