#!/usr/bin/env bash
# Drives tarn-gui headless through a short session and checks what its
# console showed and that the picture of its main window was written.
#   run_tarn_gui.sh TARN_GUI
set -u
gui=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
QT_QPA_PLATFORM=offscreen TARN_KEYS=':?\n1+2\n:q\n' TARN_SCREENSHOT="$dir/shot.png" \
  TARN_SCREENTEXT="$dir/screen.txt" timeout 50 "$gui" </dev/null >"$dir/out" 2>&1
status=$?
fail() { echo "FAIL: $*"; echo "--- output"; cat "$dir/out"; echo "--- screen"; cat "$dir/screen.txt" 2>/dev/null; exit 1; }
[ $status -eq 0 ] || fail "tarn-gui exited with status $status"
[ "$(head -c 4 "$dir/shot.png" 2>/dev/null | tail -c 3)" = "PNG" ] || fail "no PNG picture written"
grep -q '^Prelude> :?$' "$dir/screen.txt" || fail "the typed command is not on the console"
grep -q '^LIST OF COMMANDS' "$dir/screen.txt" || fail "the command list is not on the console"
grep -q '^:quit  *exit Tarn interpreter$' "$dir/screen.txt" || fail "the command list is incomplete"
grep -q '^Prelude> 1+2$' "$dir/screen.txt" || fail "the second line is not on the console"
grep -q '^Prelude> :q$' "$dir/screen.txt" || fail "the quit command is not on the console"
echo "tarn-gui session: 1 passed, 0 failed"
