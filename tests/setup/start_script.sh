#!/usr/bin/env bash
# scripts/start.sh on a build tree in which tarn is up to date: tarn starts
# at once, and nothing is printed before its banner; started from another
# directory with a script name, it stays there and loads that directory's
# script.
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
began=$(date +%s%N)
out=$(printf ':q\n' | env -u TARNFLAGS TARN_BUILD_DIR="$build" timeout 120 bash "$src/scripts/start.sh" 2>&1)
status=$?
took=$(( ($(date +%s%N) - began) / 1000000 ))
before=$(printf '%s\n' "$out" | sed '/^ ######/,$d')
if [ "$status" != 0 ] || [ -n "$before" ] || ! grep -q '^Prelude> \[Leaving Tarn\]$' <<<"$out"; then
  printf 'start.sh (status %s) printed before the banner:\n%s\n--- full output:\n%s\n' "$status" "$before" "$out"
  exit 1
fi
if [ "$took" -gt 10000 ]; then
  echo "start.sh took $took ms to start an up-to-date tarn"
  exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
printf 'double :: Int -> Int\ndouble x = 2 * x\n' >"$home/Learn.hs"
out=$(cd "$home" && printf 'double 4\n:q\n' | env -u TARNFLAGS TARN_BUILD_DIR="$build" timeout 120 \
  bash "$src/scripts/start.sh" Learn.hs 2>&1)
if ! grep -qF "Reading file \"$home/Learn.hs\":" <<<"$out" || ! grep -q '^Main> 8$' <<<"$out"; then
  printf 'start.sh from another directory did not load its Learn.hs:\n%s\n' "$out"
  exit 1
fi
echo "start.sh starts an up-to-date tarn at once ($took ms) and quietly, in the user's directory: passed"
