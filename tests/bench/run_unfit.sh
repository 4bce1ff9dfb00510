#!/usr/bin/env bash
# bench/run.sh with one run of each program: a program that stops with an
# error in a profile gets "-" for that profile's figures and its error
# under the table, rather than the figures of a run that stopped; the
# others get figures.  strings.hs exhausts the standard profile's heap and
# fits the large one.
#     bash tests/bench/run_unfit.sh BUILD-DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/../../bench/run.sh" "$1" 1)
status=0
check() {
  if ! printf '%s\n' "$out" | grep -Eq "$1"; then
    echo "missing: $2"
    status=1
  fi
}
check '^strings +- +- +- ' "strings without standard figures"
check '^strings .* [0-9.]+ +[0-9]+ +- *$' "strings with large figures and no ratio of the two"
check '^strings does not fit the standard profile: ERROR: Garbage collection fails to reclaim sufficient space$' \
  "the reason strings has no standard figures"
check '^nfib +[0-9.]+ +87577 ' "nfib's standard figures"
if printf '%s\n' "$out" | grep -q 'does not fit the large profile'; then
  echo "a program does not fit the large profile"
  status=1
fi
[ $status = 0 ] || printf '%s\n' "$out"
exit $status
