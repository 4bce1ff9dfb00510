#!/usr/bin/env bash
# The placement scenario under a real X server and window manager, which
# draw the frames that the headless runs have not: Xvfb and openbox, when
# both are installed (else the test is skipped, status 77).
#   placement_x11.sh TARN_GUI_SESSION
set -u
session=$1
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "SKIP: Xvfb or openbox is not installed"; exit 77; }
dir=$(mktemp -d)
server=0
manager=0
cleanup() {
  [ $manager -ne 0 ] && kill $manager 2>/dev/null
  [ $server -ne 0 ] && kill $server 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# The first display number nobody uses.
for n in $(seq 70 99); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || { echo "SKIP: no free display"; exit 77; }
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
DISPLAY=$display openbox >"$dir/openbox.log" 2>&1 &
manager=$!
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb timeout 60 "$session" placement >"$dir/out" 2>&1
status=$?
grep -v 'XDG_RUNTIME_DIR' "$dir/out"
exit $status
