#!/usr/bin/env bash
# Runs one transcript test: feeds NAME.in to tarn and compares everything tarn
# prints (standard output and standard error together) with NAME.out.
# With a third argument "large" tarn is a large-profile program: its
# expectation is NAME.large.out when there is one (a transcript whose output
# depends on the profile's sizes), otherwise NAME.out, against which the
# large banner's extra line is left out.
#   NAME.args  extra command-line words for tarn, one per line (optional)
#   NAME.env   VAR=value lines added to tarn's environment (optional)
# TARN_TRANSCRIPT_TIMEOUT (seconds, 30 by default) bounds tarn's run.
# "@SRC@" in .args, .env and .out stands for the source tree, "@TMP@" for a
# fresh scratch directory, in which tarn also runs.  Set TARN_REGEN=1 to
# rewrite NAME.out from the actual output (review the diff before committing).
# A line of NAME.out that starts with "@re:" matches any actual line that the
# extended regular expression after it matches as a whole (for figures such
# as cell counts that change whenever the prelude does).
set -u
tarn=$1
input=$2
profile=${3:-standard}
base=${input%.in}
expected=$base.out
if [ "$profile" = large ] && [ -f "$base.large.out" ]; then
  expected=$base.large.out
fi
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

subst() { sed -e "s|@SRC@|$src|g" -e "s|@TMP@|$tmp|g"; }
unsubst() { sed -e "s|$tmp|@TMP@|g" -e "s|$src|@SRC@|g"; }

args=()
if [ -f "$base.args" ]; then
  while IFS= read -r line; do args+=("$line"); done < <(subst < "$base.args")
fi
envs=()
if [ -f "$base.env" ]; then
  while IFS= read -r line; do [ -n "$line" ] && envs+=("$line"); done < <(subst < "$base.env")
fi
if [ -d "$base.files" ]; then
  cp -r "$base.files/." "$tmp/"
fi

cd "$tmp"
actual=$(env -u TARNFLAGS -u TARNHOME "${envs[@]}" timeout "${TARN_TRANSCRIPT_TIMEOUT:-30}" "$tarn" "${args[@]}" < "$input" 2>&1; echo "[exit $?]")
actual=$(printf '%s\n' "$actual" | unsubst)
# matches FILE TEXT: TEXT equals FILE line by line, "@re:" lines as patterns.
matches() {
  awk 'NR == FNR { want[FNR] = $0; nwant = FNR; next }
       { got[FNR] = $0; ngot = FNR }
       END {
         if (nwant != ngot) exit 1
         for (i = 1; i <= nwant; i++) {
           w = want[i]
           if (substr(w, 1, 4) == "@re:") { if (got[i] !~ ("^" substr(w, 5) "$")) exit 1 }
           else if (w != got[i]) exit 1
         }
       }' "$1" <(printf '%s\n' "$2")
}

# In the large profile the banner has one more line; against NAME.out it is
# left out.  TARN_REGEN then writes NAME.large.out only for a transcript
# whose output differs between the profiles.
if [ "$profile" = large ]; then
  stripped=$(printf '%s\n' "$actual" | sed "0,/^Large profile: /{/^Large profile: /d}")
  if [ "${TARN_REGEN:-0}" = 1 ]; then
    if [ -f "$base.out" ] && matches "$base.out" "$stripped"; then
      rm -f "$base.large.out"
    else
      printf '%s\n' "$actual" > "$base.large.out"
    fi
    exit 0
  fi
  [ "$expected" = "$base.out" ] && actual=$stripped
fi

if [ "${TARN_REGEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" > "$expected"
  exit 0
fi
if ! matches "$expected" "$actual"; then
  diff -u "$expected" <(printf '%s\n' "$actual")
  echo "transcript $base differs (TARN_REGEN=1 rewrites it; keep its @re: lines)"
  exit 1
fi
