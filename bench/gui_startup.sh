#!/usr/bin/env bash
# Start-up of tarn-gui to its first painted prompt, headless, RUNS times
# (default 20): prints every run's time and the median, in milliseconds.
#   bash bench/gui_startup.sh [path/to/gui_startup] [runs]
set -euo pipefail
bench=${1:-build/bench/gui_startup}
runs=${2:-20}
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
times=()
for ((i = 0; i < runs; i++)); do
  line=$(TARN_BENCH_T0=$(date +%s%N) XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen "$bench" 2>/dev/null </dev/null)
  times+=("$(printf '%s\n' "$line" | awk '{ print $(NF - 1) }')")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
  printf "tarn-gui start-up to the first painted prompt: median %.1f ms, fastest %.1f ms, slowest %.1f ms over %d runs\n",
    (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR], NR }'
