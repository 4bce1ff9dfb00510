#!/usr/bin/env bash
# Start-up with and without the saved image of the prelude, in both
# profiles: the median wall time of `tarn-run` on an empty program
# (main = putStr "") and of `tarn` to its prompt and ":q", over RUNS starts
# each, against runghc's for the same program when it is installed; and,
# when valgrind is installed, the instructions of one start of each
# (callgrind), which do not depend on the machine's load.  Without an image
# every start loads the prelude (the cache is put where nothing can be
# written); with one, the image is made by a first start and read by the
# measured ones.  The large programs run with the stack limit raised as
# `tarn --large` raises it, so that they do not execute themselves again.
#
#   bash bench/image.sh [build-dir] [runs]
#
# This is a measuring command, not a test: it prints figures and judges
# nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-21}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'main = putStr ""\n' > "$tmp/Empty.hs"
ulimit -s 1048576 2>/dev/null || true
python3 - "$build" "$runs" "$tmp" <<'EOF'
import os, shutil, statistics, subprocess, sys, time
build, runs, tmp = sys.argv[1], int(sys.argv[2]), sys.argv[3]
empty = os.path.join(tmp, 'Empty.hs')
def env(cache):
    e = dict(os.environ, XDG_CACHE_HOME=cache)
    e.pop('TARNFLAGS', None)
    return e
settings = [('no image', env('/proc/tarn-no-image')), ('image', env(os.path.join(tmp, 'cache')))]
def median_ms(command, e, stdin=None, n=runs):
    times = []
    for _ in range(n):
        start = time.perf_counter()
        subprocess.run(command, env=e, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000
def instructions(command, e, stdin=None):
    out = os.path.join(tmp, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command, env=e, input=stdin,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for line in open(out):
        if line.startswith('summary:') or line.startswith('totals:'):
            return int(line.split()[1])
    return None
valgrind = shutil.which('valgrind') is not None
ghc = None
if shutil.which('runghc'):
    ghc = median_ms(['runghc', empty], env('/proc/tarn-no-image'), n=5)
    print(f'runghc {empty}: {ghc:.1f} ms (median of 5); 2 % of it is {ghc * 0.02:.2f} ms')
for suffix in ['', '-large']:
    run, tarn = os.path.join(build, 'tarn-run' + suffix), os.path.join(build, 'tarn' + suffix)
    if not os.access(run, os.X_OK):
        continue
    for name, e in settings:
        subprocess.run([run, empty], env=e)  # makes the image where one is kept
        cases = [('tarn-run Empty.hs', [run, empty], None), ('tarn to its prompt', [tarn], b':q\n')]
        for what, command, stdin in cases:
            ms = median_ms(command, e, stdin)
            line = f'{("standard" if not suffix else "large"):8} {name:8} {what:20} {ms:6.2f} ms'
            if ghc:
                line += f' ({100 * ms / ghc:4.1f} % of runghc)'
            if valgrind:
                count = instructions(command, e, stdin)
                line += f', {count:,} instructions' if count else ''
            print(line)
EOF
