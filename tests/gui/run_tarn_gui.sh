#!/usr/bin/env bash
# Drives tarn-gui headless through a short session and checks what its
# console showed and that the picture of its main window was written; then
# through a session typed ahead far past the keyboard buffer's 1023 keys.
#   run_tarn_gui.sh TARN_GUI
set -u
gui=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
QT_QPA_PLATFORM=offscreen TARN_KEYS=':?\n1+2\n:q\n' TARN_SCREENSHOT="$dir/shot.png" \
  TARN_SCREENTEXT="$dir/screen.txt" timeout 50 "$gui" </dev/null >"$dir/out" 2>&1
status=$?
fail() { echo "FAIL: $*"; echo "--- output"; head -c 2000 "$dir/out"; echo "--- screen"; cat "$dir/screen.txt" 2>/dev/null; exit 1; }
[ $status -eq 0 ] || fail "tarn-gui exited with status $status"
[ "$(head -c 4 "$dir/shot.png" 2>/dev/null | tail -c 3)" = "PNG" ] || fail "no PNG picture written"
grep -q '^Prelude> :?$' "$dir/screen.txt" || fail "the typed command is not on the console"
grep -q '^LIST OF COMMANDS' "$dir/screen.txt" || fail "the command list is not on the console"
grep -q '^:quit  *exit Tarn interpreter$' "$dir/screen.txt" || fail "the command list is incomplete"
grep -q '^Prelude> 1+2$' "$dir/screen.txt" || fail "the second line is not on the console"
grep -q '^Prelude> :q$' "$dir/screen.txt" || fail "the quit command is not on the console"

# Some 3900 keys: all are typed, in order, and the session ends.
keys=$(for i in $(seq 1 500); do printf ':t %d\\n' "$i"; done; printf ':q\\n')
rm -f "$dir/screen.txt"
QT_QPA_PLATFORM=offscreen TARN_KEYS="$keys" TARN_SCREENTEXT="$dir/screen.txt" timeout 50 "$gui" </dev/null >"$dir/out" 2>&1
status=$?
[ $status -eq 0 ] || fail "the long session ended with status $status"
grep -q 'Keyboard buffer full' "$dir/out" && fail "keys were refused"
[ "$(tail -n 5 "$dir/screen.txt")" = "$(printf '%s\n' 'Prelude> :t 500' '500 :: Num a => a' 'Prelude> :q' '[Leaving Tarn]' '')" ] ||
  fail "the long session did not end with its last commands"
echo "tarn-gui sessions: 2 passed, 0 failed"
