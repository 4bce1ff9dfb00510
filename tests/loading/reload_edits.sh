#!/usr/bin/env bash
# ":reload" sees every edit made since a script was read: one within the
# same second (the whole modification time counts), one that keeps the
# time but not the size, and a new file put in the old one's place.  Each
# edit is made while tarn waits at its prompt; ":type x" then shows which
# version is loaded.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# Runs tarn on Edit.hs holding `before`, applies `edit` (shell code) while
# tarn waits, reloads and prints the answer to ":type x".
typeAfterEdit() {
  local before=$1 edit=$2
  printf '%s\n' "$before" > Edit.hs
  touch -d '2001-01-01 00:00:00.25' Edit.hs
  {
    echo ':load Edit.hs'
    sleep 0.5
    eval "$edit"
    echo ':reload'
    echo ':type x'
    echo ':q'
  } | env -u TARNFLAGS "$tarn" 2>&1 | grep -o 'x :: .*'
}

failed=0
check() {
  local what=$1 want=$2 got=$3
  if [ "$got" != "$want" ]; then
    printf '%s: expected "%s" after the reload, got "%s"\n' "$what" "$want" "$got"
    failed=1
  fi
}

check "same second, same size" "x :: [Char]" \
  "$(typeAfterEdit "x = 'a'" "printf '%s\n' 'x = \"a\"' > Edit.hs; touch -d '2001-01-01 00:00:00.75' Edit.hs")"
check "same time, new size" "x :: Bool" \
  "$(typeAfterEdit "x = 'a'" "printf '%s\n' 'x = True' > Edit.hs; touch -d '2001-01-01 00:00:00.25' Edit.hs")"
check "file replaced, same time and size" "x :: [Char]" \
  "$(typeAfterEdit "x = 'a'" "printf '%s\n' 'x = \"a\"' > New.hs; touch -d '2001-01-01 00:00:00.25' New.hs; mv New.hs Edit.hs")"
check "no edit" "x :: Char" "$(typeAfterEdit "x = 'a'" ":")"

[ $failed = 0 ] && echo "reload sees edits within the same second: passed"
exit $failed
