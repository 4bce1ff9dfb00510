#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan
# in their own build tree and runs each for a bounded time:
#   parse  the lexer, the layout rule and the parser, on every input as a
#          script and as a prompt expression (seeded with the prelude and
#          the test scripts);
#   run    everything behind them: the input loaded as a script after the
#          prelude and, when it loads, its main run for a bounded number of
#          reductions in a sandbox (seeded with the test programs and
#          scripts, with a dictionary of Haskell tokens).
#     run.sh [TARGET...]     (default: parse run)
# FUZZ_SECONDS is the time for each target (default 45), FUZZ_BUILD the
# tree (default build-fuzz).  The corpora grow in the tree from run to run;
# findings are written to its findings/ directory.  Exits non-zero when a
# target finds a crash, a hang, a leak or a sanitizer error.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$(pwd)
build=${FUZZ_BUILD:-$src/build-fuzz}
seconds=${FUZZ_SECONDS:-45}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse run)
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARN_FUZZ=ON -DTARN_GUI=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarn_fuzz_parse tarn_fuzz_run tarn_fuzz_sandbox_check
findings=$build/findings
mkdir -p "$findings"

# seed DIRECTORY FILE...: the files small enough to be whole inputs.
seed() {
  local corpus=$1 f
  shift
  mkdir -p "$corpus"
  for f in "$@"; do
    if [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 4096 ]; then cp "$f" "$corpus/"; fi
  done
}

# fuzz NAME CORPUS [libFuzzer flags...]
fuzz() {
  local name=$1 corpus=$2
  shift 2
  echo "fuzzing $name for $seconds s"
  "$build/tests/fuzz/tarn_fuzz_$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 "$@" "$corpus"
}

shopt -s nullglob
for target in "${targets[@]}"; do
  case $target in
  parse)
    corpus=$build/fuzz-corpus
    seed "$corpus" lib/Prelude.hs tests/transcripts/*.files/*.hs tests/transcripts/*.files/*.lhs
    fuzz parse "$corpus"
    ;;
  run)
    # The sandbox first: without it no program is run, and if it let a
    # program write outside its directory or start a command, fuzzing
    # would not be safe.
    set +e
    scratch=$("$build/tests/fuzz/tarn_fuzz_sandbox_check")
    status=$?
    set -e
    if [ $status = 2 ]; then
      echo "the kernel offers no Landlock: the run target loads its inputs but runs no main"
    fi
    # The scratch directory goes once its watcher has seen the check end.
    for _ in $(seq 50); do [ -e "$scratch" ] || break; sleep 0.1; done
    if [ $status != 0 ] && [ $status != 2 ] || [ -e "$scratch" ]; then
      printf '%s\n' "$scratch"
      [ ! -e "$scratch" ] || echo "sandbox check: the scratch directory $scratch outlived its process"
      exit 1
    fi
    corpus=$build/fuzz-corpus-run
    seed "$corpus" tests/programs/*.hs tests/transcripts/*.files/*.hs
    fuzz run "$corpus" -dict=tests/fuzz/haskell.dict
    ;;
  *)
    echo "run.sh: no fuzz target $target (parse, run)" >&2
    exit 2
    ;;
  esac
done
