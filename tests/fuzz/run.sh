#!/usr/bin/env bash
# Builds the lexer and parser fuzz target with clang, AddressSanitizer and
# UBSan in its own build tree and runs it for a bounded time (FUZZ_SECONDS,
# default 60), seeded with the prelude and the test scripts.  Exits non-zero
# when the fuzzer finds a crash, a leak or a sanitizer error.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$(pwd)
build=${FUZZ_BUILD:-$src/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARN_FUZZ=ON -DTARN_GUI=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarn_fuzz_parse
corpus=$build/fuzz-corpus
mkdir -p "$corpus"
cp lib/Prelude.hs "$corpus/"
for f in tests/transcripts/*.files/*.hs tests/transcripts/*.files/*.lhs; do
  [ -f "$f" ] && [ "$(stat -c %s "$f")" -lt 20000 ] && cp "$f" "$corpus/"
done
cd "$build"
./tests/fuzz/tarn_fuzz_parse -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"
