#!/usr/bin/env bash
# Loading is repeatable: the same scripts loaded in several runs (each with
# its own address-space layout) give the same output, ":gc" figure
# included, and the collector never scans the machine stack during a load,
# whose stray words would keep a different amount of garbage in every run.
#   determinism.sh TARN SCAN_RETENTION
set -u
tarn=$1
retention=$2
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
bash "$here/tools/bigscript.sh" 1000 > Big.hs
mods=()
for i in $(seq 1 20); do
  printf 'module M%d where\nf%d x = (x, show x, [x | x > %d])\n' "$i" "$i" "$i" > "M$i.hs"
  mods+=("M$i.hs")
done
session() { printf ':load Big.hs\n:gc\n:load %s\n:gc\n:q\n' "${mods[*]}"; }

runs=5
first=""
for r in $(seq 1 $runs); do
  out=$(session | env -u TARNFLAGS -u TARNHOME timeout 60 "$tarn" 2>&1)
  if [ -z "$first" ]; then
    first=$out
    if ! printf '%s\n' "$out" | grep -q '^Big> Garbage collection recovered [0-9]* cells'; then
      printf 'Big.hs did not load at the default heap:\n%s\n' "$out"
      exit 1
    fi
    if ! printf '%s\n' "$out" | grep -q '^M20> Garbage collection recovered [0-9]* cells'; then
      printf 'the twenty modules did not load:\n%s\n' "$out"
      exit 1
    fi
  elif [ "$out" != "$first" ]; then
    printf 'run %d differs from run 1:\n' "$r"
    diff <(printf '%s\n' "$first") <(printf '%s\n' "$out")
    exit 1
  fi
done

stats=$(session | env -u TARNFLAGS -u TARNHOME timeout 60 "$retention" 2>&1 | grep '^stack scan:')
case $stats in
  "stack scan: 0 collections scanned"*) ;;
  *) printf 'the stack was scanned during the loads: %s\n' "$stats"; exit 1 ;;
esac
printf '%s\n' "$first" | grep 'Garbage collection recovered'
echo "$runs runs gave the same output: passed"
