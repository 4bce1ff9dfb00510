#!/usr/bin/env bash
# ":cd" to a directory that may not be entered is "Unable to change to
# directory", the current directory stays where it was, and the scripts
# loaded before stay loaded.  Root may enter any directory, so as root the
# session runs as the user nobody (through setpriv); where that is not
# possible the case cannot be shown and is skipped.
set -u
tarn=$1
dir=$(mktemp -d)
trap 'chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT
chmod 755 "$dir"
cd "$dir"

as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! "${as_user[@]}" true 2> /dev/null; then
    echo "running as root and cannot become nobody: a directory without permission cannot be shown, skipped"
    exit 0
  fi
fi

mkdir Locked
chmod 000 Locked
printf 'module Here where\nhere :: Int\nhere = 7\n' > Here.hs
printf '#!/bin/sh\nprintf "editor in %%s\\n" "$(pwd -P)"\n' > where
chmod 755 where Here.hs

out=$(printf ':load Here\n:cd Locked\n:edit\nhere\n:q\n' |
      env -u TARNFLAGS EDITOR="$dir/where" timeout 20 "${as_user[@]}" "$tarn" 2>&1)
failed=0
for line in "Here> ERROR: Unable to change to directory \"Locked\"" "Here> editor in $dir" "Here> 7"; do
  if ! printf '%s\n' "$out" | grep -qxF -- "$line"; then
    printf 'missing line: %s\n--- output:\n%s\n' "$line" "$out"
    failed=1
  fi
done
[ $failed = 0 ] && echo ":cd to a directory without permission: passed"
exit $failed
