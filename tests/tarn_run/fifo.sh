#!/usr/bin/env bash
# A program that opens a FIFO with nobody at its other end waits for one,
# and SIGINT ends the wait at once ("{Interrupted!}" on standard error,
# status 1), as it ends any other wait; with a writer or a reader there
# the program reads or writes through the FIFO.
set -u
runner=$1
tmp=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
cd "$tmp"
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
mkfifo fifo

printf '%s\n' 'main = readFile "fifo" >>= putStr' >Read.hs
printf '%s\n' 'import IO' 'main = openFile "fifo" ReadMode >>= hGetLine >>= putStrLn' >Open.hs
printf '%s\n' 'main = writeFile "fifo" "written\n"' >Write.hs

# interrupted PROGRAM: started, left waiting, then sent SIGINT.
interrupted() {
  env -u TARNFLAGS -u TARNHOME "$runner" "$1" </dev/null >out 2>err &
  local pid=$!
  sleep 1
  if ! kill -0 $pid 2>/dev/null; then
    fail "$1 did not wait for the FIFO:"; cat out err; return
  fi
  kill -INT $pid
  local waited=0
  while kill -0 $pid 2>/dev/null && [ $waited -lt 30 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid; fail "$1 ignored SIGINT while it waited for the FIFO"; return
  fi
  wait $pid
  local status=$?
  [ $status = 1 ] || fail "$1 interrupted: exit $status, expected 1"
  [ -s out ] && { fail "$1 interrupted wrote to standard output:"; cat out; }
  grep -q '^{Interrupted!}$' err || { fail "$1 interrupted: no {Interrupted!} on standard error:"; cat err; }
}
interrupted Read.hs
interrupted Open.hs
interrupted Write.hs

# With the other end there, the data goes through.
(sleep 0.5; printf 'through the FIFO\n' >fifo) &
out=$(env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" Read.hs </dev/null 2>&1)
[ "$out" = "through the FIFO" ] || fail "readFile of a FIFO with a writer printed: $out"
(sleep 0.5; printf 'first line\nsecond\n' >fifo) &
out=$(env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" Open.hs </dev/null 2>&1)
[ "$out" = "first line" ] || fail "hGetLine of a FIFO with a writer printed: $out"
(sleep 0.5; cat fifo >read.txt) &
reader=$!
out=$(env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" Write.hs </dev/null 2>&1)
wait $reader
[ -z "$out" ] && [ "$(cat read.txt)" = written ] || fail "writeFile to a FIFO with a reader: $out / $(cat read.txt)"

exit $((failures > 0))
