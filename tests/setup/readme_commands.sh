#!/usr/bin/env bash
# A new user's first steps on a fresh copy of this tree, as the README
# shows them: from the user's own directory, scripts/start.sh on the user's
# own script; then, at the top of the tree, every command the README shows
# after start.sh and test.sh, in its order, each checked for what the
# README says it does.  Each command is first looked up in the README, so
# that the two cannot drift apart.  Needs the packages installed (it runs
# no installer that would fetch any) and no network.
#     readme_commands.sh
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/tarn
home=$tmp/home
failures=0
fail() { printf '%s\n' "$*"; failures=$((failures + 1)); }

# shown TEXT: the README shows this command.
shown() { grep -qF -- "$1" "$tree/README.md" || fail "the README no longer shows: $1"; }

# The tree as a clone has it: the files git knows (and new ones not yet
# added), none of the build trees.
mkdir -p "$tree" "$home"
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
else
  (cd "$src" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$tree"
fi

cat >"$home/Learn.hs" <<'HS'
double :: Int -> Int
double x = 2 * x

main :: IO ()
main = print (double 21)
HS

# start.sh from the user's directory, with the user's file.
shown 'bash ~/tarn/scripts/start.sh Learn.hs'
out=$(cd "$home" && printf 'double 4\n:q\n' | env -u TARNFLAGS -u TARN_BUILD_DIR timeout 1500 \
  bash "$tree/scripts/start.sh" Learn.hs 2>&1)
grep -qF "Reading file \"$home/Learn.hs\":" <<<"$out" && grep -q '^Main> 8$' <<<"$out" ||
  fail "start.sh did not load the user's Learn.hs:"$'\n'"$(tail -n 30 <<<"$out")"

cd "$tree" || exit 1
# The rest of the README, in its order.
shown 'cmake -S . -B build && cmake --build build -j'
cmake -S . -B build >"$tmp/configure.log" 2>&1 && cmake --build build -j >"$tmp/build.log" 2>&1 ||
  fail "the build failed:"$'\n'"$(tail -n 40 "$tmp/configure.log" "$tmp/build.log")"

shown 'cmake --install build --prefix P'
prefix=$tmp/prefix
if cmake --install build --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  for program in tarn tarn-run tarn-gui; do
    [ -x "$prefix/bin/$program" ] || fail "cmake --install put no $program in P/bin"
  done
  [ -f "$prefix/share/tarn/lib/Prelude.hs" ] || fail "cmake --install put no prelude in P/share/tarn/lib"
  desktop-file-validate "$prefix/share/applications/tarn.desktop" ||
    fail "cmake --install put no valid desktop entry in P/share/applications"
  [ -f "$prefix/share/icons/hicolor/32x32/apps/tarn.png" ] || fail "cmake --install put no icon in P/share/icons/hicolor"
else
  fail "cmake --install failed:"$'\n'"$(tail -n 20 "$tmp/install.log")"
fi

shown '$ build/tarn'
out=$(printf ':?\n:q\n' | timeout 60 build/tarn 2>&1)
grep -q '^Prelude> LIST OF COMMANDS' <<<"$out" || fail "build/tarn did not list its commands:"$'\n'"$out"

shown 'build/tarn +t -h30000 myscript.hs'
out=$(printf 'double 21\n:q\n' | timeout 60 build/tarn +t -h30000 "$home/Learn.hs" 2>&1)
grep -q '^Main> 42 :: Int$' <<<"$out" || fail "build/tarn +t did not show the type:"$'\n'"$out"

shown 'build/tarn-run FILE [ARGUMENT...]'
out=$(timeout 60 build/tarn-run "$home/Learn.hs" 2>&1)
[ "$out" = 42 ] || fail "build/tarn-run printed: $out"

shown 'build/tarn-gui myscript.hs'
out=$(QT_QPA_PLATFORM=offscreen TARN_KEYS='double 5\n:q\n' TARN_SCREENTEXT="$tmp/screen.txt" timeout 60 \
  build/tarn-gui "$home/Learn.hs" </dev/null 2>&1)
grep -qx 'Main> double 5' "$tmp/screen.txt" && grep -qx '10' "$tmp/screen.txt" ||
  fail "build/tarn-gui did not evaluate in the user's script:"$'\n'"$out"$'\n'"$(cat "$tmp/screen.txt" 2>&1)"

shown "QT_QPA_PLATFORM=offscreen TARN_KEYS=':?\n:q\n' TARN_SCREENSHOT=/tmp/shot.png build/tarn-gui"
QT_QPA_PLATFORM=offscreen TARN_KEYS=':?\n:q\n' TARN_SCREENSHOT="$tmp/shot.png" timeout 60 build/tarn-gui \
  </dev/null >"$tmp/gui.log" 2>&1 || fail "headless tarn-gui failed: $(cat "$tmp/gui.log")"
[ "$(head -c 4 "$tmp/shot.png" 2>/dev/null | tail -c 3)" = PNG ] || fail "headless tarn-gui wrote no picture"

# The benchmarks, each with the fewest runs it takes.  (The fuzzing the
# README shows last is run by the test script itself, from its own tree.)
# bench CHECK COMMAND...: the command succeeds and prints a line CHECK matches.
bench() {
  local check=$1 out
  shift
  out=$(timeout 300 "$@" </dev/null 2>&1) && grep -qE "$check" <<<"$out" ||
    fail "$* did not work:"$'\n'"$(tail -n 20 <<<"$out")"
}
shown 'bash bench/run.sh [build] [runs]'
bench '^nfib ' bash bench/run.sh build 1
shown 'cmake --build build --target bench_parse'
bench 'per thousand lines|lines' cmake --build build --target bench_parse
shown 'build/bench/tarn_parse_bench [lines] [rounds]'
bench 'lines' build/bench/tarn_parse_bench 200 1
shown 'bash bench/startup.sh [build/tarn] [runs]'
bench '^start-up to prompt' bash bench/startup.sh build/tarn 2
shown 'bash bench/gui_startup.sh [build/bench/gui_startup] [runs]'
bench 'first painted prompt' env QT_QPA_PLATFORM=offscreen bash bench/gui_startup.sh build/bench/gui_startup 2
shown 'build/bench/pump_bench [steps]'
bench 'checksum' build/bench/pump_bench 100000
shown 'build/bench/scan_retention [tarn arguments]'
bench '^stack scan' build/bench/scan_retention
shown 'build/bench/tarn_integer_bench [rounds]'
bench 'round' build/bench/tarn_integer_bench 1

if [ $failures = 0 ]; then echo "the README's commands on a fresh tree: passed"; fi
exit $((failures > 0))
