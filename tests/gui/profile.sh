#!/usr/bin/env bash
# The profile of tarn-gui, headless: --large, or Profile=large in the
# settings file that the options dialog writes, starts the large program
# (its banner says so); Profile=standard, another value or none starts the
# standard one.
#   profile.sh TARN_GUI
set -u
gui=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/cfg/tarn"
fail() { echo "FAIL: $*"; cat "$dir/screen.txt" 2>/dev/null; exit 1; }
# run SETTING_LINE ARGUMENTS...: the console's text after a session that
# asks for maxBound and quits.
run() {
  printf '[Tarn]\n%s\n' "$1" > "$dir/cfg/tarn/Tarn.ini"
  shift
  rm -f "$dir/screen.txt"
  (cd "$dir" && XDG_CONFIG_HOME="$dir/cfg" QT_QPA_PLATFORM=offscreen TARN_KEYS=':q\n' \
     TARN_SCREENTEXT="$dir/screen.txt" timeout 30 "$gui" "$@" </dev/null >/dev/null 2>&1) || fail "tarn-gui $* failed"
}
large() { grep -q '^Large profile: ' "$dir/screen.txt"; }
run 'Profile=large';    large || fail "Profile=large did not start the large profile"
run 'Profile=standard'; large && fail "Profile=standard started the large profile"
run 'Profile=big';      large && fail "an unknown profile started the large profile"
run '';                 large && fail "no profile setting started the large profile"
run '' --large;         large || fail "--large did not start the large profile"
echo "both profiles start as asked"
