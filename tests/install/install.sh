#!/usr/bin/env bash
# An installation into a temporary prefix: the programs in PREFIX/bin, the
# library scripts in PREFIX/share/tarn/lib, and the installed programs
# finding those scripts by themselves (no TARNHOME, started from another
# directory), also after the whole prefix has been moved elsewhere.
#     install.sh BUILD-DIRECTORY
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$tmp/first" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"; exit 1
fi
for program in tarn tarn-run; do
  [ -x "$tmp/first/bin/$program" ] || fail "bin/$program was not installed"
done
if [ -x "$build/tarn-gui" ] && [ ! -x "$tmp/first/bin/tarn-gui" ]; then fail "bin/tarn-gui was not installed"; fi
for script in Prelude List Char Maybe Monad Ratio Complex IO System Ix Array ST; do
  [ -f "$tmp/first/share/tarn/lib/$script.hs" ] || fail "share/tarn/lib/$script.hs was not installed"
done

mkdir "$tmp/elsewhere"
cat >"$tmp/elsewhere/Words.hs" <<'HS'
import List
import Char
main = putStr (unlines (map (map toUpper) (nub (sort (words "the cat and the dog and the bird")))))
HS
expected=$'AND\nBIRD\nCAT\nDOG\nTHE'

# run PREFIX: the installed tarn-run on the program, from its own directory
run() {
  (cd "$tmp/elsewhere" && env -u TARNHOME -u TARNFLAGS timeout 60 "$1/bin/tarn-run" Words.hs 2>&1)
}
out=$(run "$tmp/first")
[ "$out" = "$expected" ] || fail "installed tarn-run printed: $out"

# The installed tarn reads the installed prelude, not the source tree's.
session=$(cd "$tmp/elsewhere" && echo ':q' | env -u TARNHOME -u TARNFLAGS timeout 60 "$tmp/first/bin/tarn" 2>&1)
grep -qx "$tmp/first/share/tarn/lib/Prelude.hs" <<<"$session" || fail "installed tarn did not read its own prelude:"$'\n'"$session"

# A prefix moved after installation still finds its scripts.
mv "$tmp/first" "$tmp/moved"
out=$(run "$tmp/moved")
[ "$out" = "$expected" ] || fail "tarn-run of a moved prefix printed: $out"

exit $((failures > 0))
