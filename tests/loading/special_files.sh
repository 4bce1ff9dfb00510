#!/usr/bin/env bash
# Files that are not regular files are refused at once, as scripts and as
# project files: a device that never ends (/dev/zero), and a FIFO, whose
# open would wait for a writer.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkfifo pipe

out=$(printf '%s\n' ':project /dev/zero' ':load /dev/zero' ':load pipe' ':project pipe' ':q' |
      env -u TARNFLAGS timeout 20 "$tarn" 2>&1)
status=$?
got=$(printf '%s\n' "$out" | grep -o 'ERROR.*' | sed "s|$dir/||g")
expected='ERROR: Unable to open project file "/dev/zero"
ERROR "/dev/zero": Unable to open file "/dev/zero"
ERROR "pipe": Unable to open file "pipe"
ERROR: Unable to open project file "pipe"'
if [ "$status" != 0 ] || [ "$got" != "$expected" ]; then
  printf 'expected (status 0):\n%s\ngot (status %s):\n%s\n--- full output:\n%s\n' "$expected" "$status" "$got" "$out"
  exit 1
fi
echo "devices and FIFOs are refused as scripts and projects: passed"
