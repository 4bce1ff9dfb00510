#!/usr/bin/env bash
# Errors far down a long script name the right line: exact up to 65535 in
# every kind of error (syntax, static, type, a declaration's recorded line),
# and a later line that only a syntax error still knows exactly is shown
# as "65535+", never as a number that wrapped round.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# script name, the line of the faulty text, the text, the expected header
cases=(
  "Undefined 33001 x = undefinedThing (line 33001): Undefined variable"
  "TypeError 40000 x = True + 1 (line 40000): Bool is not an instance"
  "Duplicate 50000 data T a a = C (line 50000): Repeated type variable"
  "Strict 45678 data T a = C !a (line 45678): Illegal datatype strictness"
  "Signature 65534 f :: Int -> Int (line 65534): Type declaration for variable"
  "Clamped 70000 x = undefinedThing (line 65535+): Undefined variable"
  "Syntax 70000 x = ) (line 70000): Syntax error"
)
commands=""
for c in "${cases[@]}"; do
  read -r name line text <<<"${c%% (line*}"
  awk -v n="$line" -v t="$text" 'BEGIN { for (i = 1; i < n; i++) print ""; print t }' > "$name.hs"
  commands+=":load $name.hs"$'\n'
done

out=$(printf '%s:q\n' "$commands" | env -u TARNFLAGS "$tarn" 2>&1)
failed=0
for c in "${cases[@]}"; do
  name=${c%% *}
  want="ERROR \"$dir/$name.hs\" (${c#* (}"
  got=$(printf '%s\n' "$out" | grep -o "ERROR \"$dir/$name.hs\".*")
  if [ "${got#"$want"}" = "$got" ]; then
    printf 'expected: %s...\n     got: %s\n' "$want" "$got"
    failed=1
  fi
done
if [ $failed = 1 ]; then
  printf -- '--- full output:\n%s\n' "$out"
  exit 1
fi
echo "error lines in long scripts: passed"
