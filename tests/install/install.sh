#!/usr/bin/env bash
# An installation into a temporary prefix: the programs in PREFIX/bin, the
# library scripts in PREFIX/share/tarn/lib, and the installed programs
# finding those scripts by themselves (no TARNHOME, started from another
# directory), also after the whole prefix has been moved elsewhere; with
# tarn-gui, a desktop entry that passes desktop-file-validate and whose
# command, run as a desktop runs it, starts the installed tarn-gui on the
# file opened, and the entry's icon.  The prefix has a blank and a percent
# sign in its name, which the entry must quote.
#     install.sh BUILD-DIRECTORY
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
first="$tmp/first 100% place"
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$first" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"; exit 1
fi
for program in tarn tarn-run; do
  [ -x "$first/bin/$program" ] || fail "bin/$program was not installed"
done
if [ -x "$build/tarn-gui" ] && [ ! -x "$first/bin/tarn-gui" ]; then fail "bin/tarn-gui was not installed"; fi
for script in Prelude List Char Maybe Monad Ratio Complex IO System Ix Array ST; do
  [ -f "$first/share/tarn/lib/$script.hs" ] || fail "share/tarn/lib/$script.hs was not installed"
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
out=$(run "$first")
[ "$out" = "$expected" ] || fail "installed tarn-run printed: $out"

# The installed tarn reads the installed prelude, not the source tree's.
session=$(cd "$tmp/elsewhere" && echo ':q' | env -u TARNHOME -u TARNFLAGS timeout 60 "$first/bin/tarn" 2>&1)
grep -qx "$first/share/tarn/lib/Prelude.hs" <<<"$session" || fail "installed tarn did not read its own prelude:"$'\n'"$session"

if [ -x "$build/tarn-gui" ]; then
  entry="$first/share/applications/tarn.desktop"
  if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
    fail "the desktop entry does not validate:"$'\n'"$report"
  fi
  grep -qx 'Icon=tarn' "$entry" || fail "the desktop entry names no icon tarn"
  for side in 32 64 128; do
    icon="$first/share/icons/hicolor/${side}x$side/apps/tarn.png"
    size=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "none")' "$icon" 2>&1)
    [ "$size" = "${side}x$side" ] || fail "$icon is not a ${side}x$side PNG picture: $size"
  done
  screen="$tmp/screen.txt"
  (cd "$tmp/elsewhere" && env -u TARNHOME -u TARNFLAGS QT_QPA_PLATFORM=offscreen TARN_KEYS=':q\n' \
    TARN_SCREENTEXT="$screen" timeout 60 python3 "$here/desktop_exec.py" "$entry" "$tmp/elsewhere/Words.hs" \
    >"$tmp/gui.log" 2>&1) || fail "the desktop entry's command failed: $(cat "$tmp/gui.log")"
  grep -qx "Reading file \"$first/share/tarn/lib/Prelude.hs\":" "$screen" &&
    grep -qx "Reading file \"$tmp/elsewhere/Words.hs\":" "$screen" && grep -qx 'Main> :q' "$screen" ||
    fail "the desktop entry's command did not start the installed tarn-gui on the file:"$'\n'"$(cat "$screen" 2>&1)"
fi

# A prefix moved after installation still finds its scripts.
mv "$first" "$tmp/moved"
out=$(run "$tmp/moved")
[ "$out" = "$expected" ] || fail "tarn-run of a moved prefix printed: $out"

exit $((failures > 0))
