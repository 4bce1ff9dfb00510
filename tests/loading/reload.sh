#!/usr/bin/env bash
# ":reload" re-reads the first script that changed and every one after it,
# and nothing before it.  The change is made while tarn waits at its prompt.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
for m in One Two Three; do printf 'module %s where\nx%s = 1\n' "$m" "$m" > "$m.hs"; done
touch -d '2001-01-01 00:00:00' One.hs Two.hs Three.hs

out=$({
  echo ':load One.hs Two.hs Three.hs'
  sleep 1
  touch -d '2002-02-02 00:00:00' Two.hs
  echo ':reload'
  echo ':q'
} | env -u TARNFLAGS "$tarn" 2>&1)

after=$(printf '%s\n' "$out" | sed -n '/Three> Reading/,$p' | grep -o 'Reading file "[^"]*"' | sed 's|.*/||')
expected=$'Two.hs"\nThree.hs"'
if [ "$after" != "$expected" ]; then
  printf 'expected the reload to read Two and Three only, got:\n%s\n--- full output:\n%s\n' "$after" "$out"
  exit 1
fi
echo "reload re-reads the changed script and those after it: passed"
