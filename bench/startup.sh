#!/usr/bin/env bash
# Time from starting tarn to its prompt, with the prelude loaded: starts
# tarn RUNS times (default 20) with ":q" as its only input and prints the
# mean and the fastest wall time of one start, in milliseconds.
#   bash bench/startup.sh [path/to/tarn] [runs]
set -euo pipefail
tarn=${1:-build/tarn}
runs=${2:-20}
best=""
total=0
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  printf ':q\n' | env -u TARNFLAGS "$tarn" >/dev/null 2>&1
  end=$(date +%s%N)
  ns=$((end - start))
  total=$((total + ns))
  if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
awk -v total="$total" -v runs="$runs" -v best="$best" \
  'BEGIN { printf "start-up to prompt: mean %.1f ms, fastest %.1f ms over %d runs\n", total / runs / 1e6, best / 1e6, runs }'
