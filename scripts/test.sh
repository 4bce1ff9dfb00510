#!/usr/bin/env bash
# Installs what is missing, builds Tarn with warnings as errors, and runs every
# test: the fuzz targets (the parser, and whole programs run in a sandbox)
# for a bounded time, the interpreter's tests under the sanitizers, then
# through CTest the unit tests, the collect-at-every-allocation tests, the
# transcript tests of the terminal interpreter, the headless window tests
# and the README's commands on a fresh copy of the tree, and last the web
# page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DTARN_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"

if [ -f tests/fuzz/run.sh ]; then
  fuzz_log=build-test/fuzz.log
  if bash tests/fuzz/run.sh >"$fuzz_log" 2>&1; then
    echo "fuzzing the parser and whole programs: no findings ($(grep -c '^#' "$fuzz_log") progress lines in $fuzz_log)"
  else
    tail -n 80 "$fuzz_log"
    echo "fuzzing found a fault (full log: $fuzz_log)"
    exit 1
  fi
fi

export QT_QPA_PLATFORM=offscreen

# The interpreter's tests once more with AddressSanitizer and UBSan, which
# catch a stray write into the heap arrays that the release build survives.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON -DTARN_GUI=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# (The tests that collect at every allocation, and the terminal test that
# interrupts such a collection, run in the release build below; under the
# sanitizers they would take minutes each.  The README's commands build a
# tree of their own, whatever tree runs them, so they run once, below.)
(cd build-asan && ctest --output-on-failure -j"$jobs" -E '^stress[.]|^pty[.]evaluation$|^setup[.]readme' >ctest.log 2>&1) || {
  cat build-asan/ctest.log
  echo "tests under AddressSanitizer failed"
  exit 1
}
echo "tests under AddressSanitizer and UBSan: $(grep 'tests passed' build-asan/ctest.log)"

cd build-test
ctest --output-on-failure -j"$jobs"

# The web page: the interpreter built to WebAssembly for both profiles,
# and the page driven in headless Chromium (pictures in build-web/pictures).
cd ..
web_log=build-test/web-build.log
if ! bash scripts/web.sh --build >"$web_log" 2>&1; then
  tail -n 60 "$web_log"
  echo "building the web page failed (full log: $web_log)"
  exit 1
fi
echo "the web page is built (log: $web_log)"
(cd web && node --test tests/)
