#!/usr/bin/env bash
# tarn-run's exit codes and its quiet loading: every way a program can fail
# to load exits 1 with the error on standard error and nothing at all on
# standard output.
set -u
runner=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
failures=0

# check NAME EXPECTED-STATUS STDERR-PATTERN [FILE]
check() {
  local name=$1 want=$2 pattern=$3
  shift 3
  env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" "$@" </dev/null >out 2>err
  local status=$?
  if [ "$status" != "$want" ]; then
    echo "$name: exit $status, expected $want"; failures=$((failures + 1))
  fi
  if [ -s out ]; then
    echo "$name: wrote to standard output:"; cat out; failures=$((failures + 1))
  fi
  if ! grep -Eq "$pattern" err; then
    echo "$name: standard error does not match $pattern:"; cat err; failures=$((failures + 1))
  fi
}

printf 'main = putStr "x" +\n' >Syntax.hs
printf 'main = putStr (1 + True)\n' >Type.hs
printf 'main = undefinedThing\n' >Undefined.hs
printf 'module NoMain where\nf = 1\n' >NoMain.hs

check usage 1 '^Usage: tarn-run FILE \[ARGUMENT\.\.\.\]$'

# --help is asked for: the usage goes to standard output, with status 0.
env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" --help </dev/null >out 2>err
status=$?
if [ $status != 0 ] || ! grep -q '^Usage: tarn-run FILE \[ARGUMENT\.\.\.\]$' out || [ -s err ]; then
  echo "--help: exit $status, output:"; cat out err; failures=$((failures + 1))
fi
# Words after FILE are the program's arguments, not more scripts.
check arguments 1 '^ERROR ".*Syntax.hs" \(line 2\): Syntax error' Syntax.hs Type.hs
check missing 1 'Unable to open file' Missing.hs
check syntax 1 '^ERROR ".*Syntax.hs" \(line 2\): Syntax error' Syntax.hs
check type 1 '^ERROR ".*Type.hs" \(line 1\): ' Type.hs
check undefined 1 'Undefined variable "undefinedThing"' Undefined.hs
check no-main 1 'Undefined variable "main"' NoMain.hs
# A write that the file refuses, not caught by the program, is an error.
printf 'main = writeFile "/dev/full" "x" >> putStr "went on"\n' >Full.hs
check unwritable 1 '^Program error: Cannot write to file: /dev/full$' Full.hs

# So is standard output that refuses what the program writes, whether by
# putStr or by a write that is still on its way when the program ends; a
# program that catches the error goes on.
printf 'main = putStrLn "lost"\n' >Lost.hs
printf '%s\n' 'import IO' 'main = hPutChar stdout (toEnum 65)' >LostLast.hs
printf '%s\n' 'import IO' 'main = try (putStr "lost") >>= hPutStrLn stderr . either show (const "written")' >Caught.hs
for case in 'Lost.hs:1:^Program error: Cannot write to file: <stdout>$' \
            'LostLast.hs:1:^ERROR: Cannot write to file: <stdout>$' \
            'Caught.hs:0:^Cannot write to file: <stdout>$'; do
  program=${case%%:*} rest=${case#*:}
  want=${rest%%:*} pattern=${rest#*:}
  env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" "$program" </dev/null >/dev/full 2>err
  status=$?
  if [ $status != "$want" ] || ! grep -q "$pattern" err; then
    echo "$program to /dev/full: exit $status, expected $want, standard error:"; cat err; failures=$((failures + 1))
  fi
done

# A prelude that does not load is fatal: that report too goes to standard
# error, after the error that caused it.
mkdir -p home/lib
printf 'module Prelude where\n' >home/lib/Prelude.hs
env -u TARNFLAGS TARNHOME="$tmp/home" timeout 30 "$runner" Full.hs </dev/null >out 2>err
status=$?
if [ $status != 1 ] || [ -s out ] || ! grep -q '^FATAL ERROR: Unable to load prelude$' err ||
   ! grep -q 'Prelude does not define standard types' err; then
  echo "broken prelude: exit $status, output:"; cat out err; failures=$((failures + 1))
fi

# The words after FILE are the program's arguments, and exitWith gives the
# process its status; a status whose low byte is 0 must not read as success.
printf '%s\n' 'import System' \
  'main = getArgs >>= \as -> case as of { [c] -> exitWith (ExitFailure (read c)); _ -> putStr (show as) }' >Exit.hs
status_of() {
  env -u TARNFLAGS -u TARNHOME timeout 30 "$runner" "$@" </dev/null >out 2>err
  echo $?
}
for pair in 3:3 255:255 256:1 -1:255; do
  code=${pair%%:*} want=${pair#*:}
  got=$(status_of Exit.hs "$code")
  if [ "$got" != "$want" ] || [ -s out ]; then
    echo "exitWith (ExitFailure $code): exit $got, expected $want"; cat out err; failures=$((failures + 1))
  fi
done
got=$(status_of Exit.hs "a b" "" c)
if [ "$got" != 0 ] || [ "$(cat out)" != '["a b","","c"]' ]; then
  echo "arguments: exit $got, output:"; cat out err; failures=$((failures + 1))
fi

# The program is named after its file, without the directories.
mkdir -p sub
printf '%s\n' 'import System' 'main = getProgName >>= putStr' >sub/Greet.hs
got=$(status_of sub/Greet.hs)
if [ "$got" != 0 ] || [ "$(cat out)" != Greet.hs ]; then
  echo "getProgName: exit $got, output:"; cat out err; failures=$((failures + 1))
fi

exit $((failures > 0))
