#!/usr/bin/env bash
# Installs what is missing, builds Tarn with warnings as errors, and runs every
# test: unit tests, the collect-at-every-allocation storage tests, transcript
# tests of the terminal interpreter and the headless window tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DTARN_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
export QT_QPA_PLATFORM=offscreen
(cd build-test && ctest --output-on-failure -j"$jobs")
if [ -x tests/fuzz/run.sh ]; then
  bash tests/fuzz/run.sh
fi
