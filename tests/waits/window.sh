#!/usr/bin/env bash
# What waits in tarn-gui, headless.  The shell escape: what the command
# writes to its standard output and error shows in the console as it
# comes, a status other than 0 is warned of, the command reads /dev/null,
# and Ctrl+Break (the Stop command) ends a command that runs on, with
# everything it started.  A FIFO that nobody writes: readFile waits, and
# Stop ends the wait.  The window stays alive meanwhile.
#   window.sh TARN_GUI
set -u
gui=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkfifo fifo
keys=':!echo from the shell; echo to its error >&2; exit 4\n'
keys+=':!read line || echo nothing to read\n'
keys+=':!echo before the wait; sleep 30; echo never\n\B'
keys+='readFile "fifo" >>= putStr\n\B'
keys+='1+1\n:q\n'
start=$(date +%s)
QT_QPA_PLATFORM=offscreen TARN_KEYS="$keys" TARN_SCREENTEXT="$dir/screen.txt" SHELL=/bin/sh \
  timeout 50 "$gui" </dev/null >"$dir/out" 2>&1
status=$?
took=$(($(date +%s) - start))
fail() { echo "FAIL: $*"; echo "--- output"; head -c 2000 "$dir/out"; echo "--- screen"; cat "$dir/screen.txt" 2>/dev/null; exit 1; }
[ $status -eq 0 ] || fail "tarn-gui exited with status $status"
screen=$(grep -v '^$' "$dir/screen.txt")
expected='Prelude> :!echo from the shell; echo to its error >&2; exit 4
from the shell
to its error
Warning: Shell escape terminated abnormally
Prelude> :!read line || echo nothing to read
nothing to read
Prelude> :!echo before the wait; sleep 30; echo never
before the wait
{Interrupted!}
Prelude> readFile "fifo" >>= putStr
{Interrupted!}
Prelude> 1+1
2
Prelude> :q
[Leaving Tarn]'
[ "$(printf '%s\n' "$screen" | tail -n 15)" = "$expected" ] || fail "the console does not show the commands' output as expected"
[ $took -lt 20 ] || fail "the session took $took s: Stop did not end the command"
pgrep -f "sleep 30; echo never" >/dev/null && fail "the stopped command is still running"
echo "waits in the window: passed"
