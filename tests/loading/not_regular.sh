#!/usr/bin/env bash
# Only a regular file is read as a script: a directory, the root or a FIFO
# is "Unable to open file" (and a directory as a project file "Unable to
# open project file"), never an empty module and never a wait.  An import
# that could not be read, because it was missing or briefly a directory,
# is looked for afresh by the next ":reload", which then works.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failed=0

# expect NAME OUTPUT LINE...: every line must occur in the output.
expect() {
  local name=$1 out=$2
  shift 2
  for line in "$@"; do
    if ! printf '%s\n' "$out" | grep -qxF -- "$line"; then
      printf '%s: missing line: %s\n--- output:\n%s\n' "$name" "$line" "$out"
      failed=1
    fi
  done
}
run() { env -u TARNFLAGS timeout 20 "$tarn" "$@" 2>&1; }

mkdir Dir
mkfifo Fifo
out=$(printf ':load Dir\n:load /\n:load Fifo\n:project Dir\n:q\n' | run)
expect "not a file" "$out" \
  "ERROR \"$dir/Dir\": Unable to open file \"$dir/Dir\"" \
  "ERROR \"/\": Unable to open file \"/\"" \
  "ERROR \"$dir/Fifo\": Unable to open file \"$dir/Fifo\"" \
  "Prelude> ERROR: Unable to open project file \"Dir\"" \
  "Prelude> [Leaving Tarn]"

out=$(echo ':q' | run Dir)
expect "directory on the command line" "$out" \
  "ERROR \"$dir/Dir\": Unable to open file \"$dir/Dir\"" "Prelude> [Leaving Tarn]"

# An imported file becomes a directory for a while.
printf 'module Main where\nimport A\nmain = a\n' > Main.hs
printf 'module A where\na = True\n' > A.hs
out=$({
  echo ':load Main.hs'
  sleep 0.5
  mv A.hs A.saved && mkdir A.hs
  echo ':reload'
  sleep 0.5
  rmdir A.hs && mv A.saved A.hs
  echo ':reload'
  echo ':type main'
  echo ':q'
} | run)
expect "import briefly a directory" "$out" "ERROR \"$dir/A\": Unable to open file \"$dir/A\"" "Main> main :: Bool"

# An imported module is missing at first and written afterwards.
printf 'module Main where\nimport B\nmain = b\n' > Main.hs
out=$({
  echo ':load Main.hs'
  sleep 0.5
  printf "module B where\nb = 'b'\n" > B.hs
  echo ':reload'
  echo ':type main'
  echo ':q'
} | run)
expect "import written later" "$out" "ERROR \"$dir/B\": Unable to open file \"$dir/B\"" "Main> main :: Char"

[ $failed = 0 ] && echo "only regular files are read, and a missing import is found once it is there: passed"
exit $failed
