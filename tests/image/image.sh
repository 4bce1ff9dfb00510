#!/usr/bin/env bash
# The saved image of the loaded prelude: a start from it shows exactly what a
# start that loads the prelude shows (statistics, ":gc" figures and listings
# included), and an image that is damaged, truncated, consistent but wrong
# inside, another build's, another profile's or stale (the prelude edited,
# even keeping its size and time) is not used but made afresh.  Where no
# image can be written Tarn works as before, and two starts at once both
# work and leave a usable image.
#   image.sh TARN OTHER_PROFILE_TARN TARN_RUN
set -u
tarn=$1
other=$2
run=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
# No directory can be made under /proc: no image is written or read there.
none=/proc/tarn-no-image
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

session() {  # CACHE [TARN]
  printf ':set +s\nsum [1..100]\nfoldr (\\x y -> x : y) [] "image"\n:gc\n:info Eq\n:names m*\n:q\n' |
    env -u TARNFLAGS -u TARNHOME XDG_CACHE_HOME="$1" timeout 60 "${2:-$tarn}" 2>&1
}
image_of() { ls "$1"/tarn/*.image 2>/dev/null; }
inode() { stat -c %i "$1" 2>/dev/null; }

reference=$(session "$none")
if ! printf '%s\n' "$reference" | grep -q '^Reading file ".*Prelude.hs":$'; then
  fail "the start without an image did not read the prelude: $reference"
fi

# expect NAME CACHE: a session from CACHE shows the reference output.
expect() {
  local out
  out=$(session "$2" "${3:-$tarn}")
  if [ "$out" != "$reference" ]; then
    fail "$1: the session differs from one without an image"
    diff <(printf '%s\n' "$reference") <(printf '%s\n' "$out") | head -20
  fi
}

cache=$tmp/cache
expect "first start, no image yet" "$cache"
img=$(image_of "$cache")
if [ -z "$img" ] || [ "$(printf '%s\n' "$img" | wc -l)" != 1 ]; then
  fail "the first start did not leave one image: '$img'"
  exit 1
fi
# A start that reads the image leaves it as it is; one that refuses it
# loads the prelude and writes a new file in its place.
used() {  # NAME: the image was read (not rewritten) by the last start
  local before=$1
  [ "$(inode "$img")" = "$before" ] || fail "$2: the image was not used"
}
rebuilt() {
  local before=$1
  [ "$(inode "$img")" != "$before" ] || fail "$2: the bad image was kept"
  local now
  now=$(inode "$img")
  expect "$2, the start after" "$cache"
  [ "$(inode "$img")" = "$now" ] || fail "$2: the image made afresh was not used"
}
ino=$(inode "$img")
expect "start from the image" "$cache"
used "$ino" "start from the image"

# Damage of every kind, each repaired by the next start.
python3 - "$img" flip <<'EOF'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
data[len(data) // 2] ^= 0x40
open(path, 'wb').write(data)
EOF
ino=$(inode "$img"); expect "a byte flipped" "$cache"; rebuilt "$ino" "a byte flipped"

truncate -s $(($(stat -c %s "$img") / 2)) "$img"
ino=$(inode "$img"); expect "truncated" "$cache"; rebuilt "$ino" "truncated"

: > "$img"
ino=$(inode "$img"); expect "empty" "$cache"; rebuilt "$ino" "empty"

# Images whose checksum is right but whose inside is not: the last area
# longer than the one restored asks for, and the table of names claiming
# more names than the table holds.
for damage in last-length names-count; do
  python3 - "$img" "$damage" <<'EOF'
import struct, sys
path, damage = sys.argv[1], sys.argv[2]
M = (1 << 64) - 1
def checksum(b):
    n = len(b); h = 0x9e3779b97f4a7c15 ^ n; i = 0
    while n - i >= 8:
        h = ((h ^ int.from_bytes(b[i:i + 8], 'little')) * 0xc4ceb9fe1a85ec53) & M
        h ^= h >> 29; i += 8
    r = n - i
    h ^= int.from_bytes(b[i:] + bytes(8 - r), 'little') ^ (r << 56)
    h ^= h >> 33; h = (h * 0xff51afd7ed558ccd) & M; h ^= h >> 33
    return h
def tag(t):
    h = 2166136261
    for c in t.encode(): h = ((h ^ c) * 16777619) & 0xffffffff
    return h
data = bytearray(open(path, 'rb').read())
at = 16 + struct.unpack_from('<Q', data, 8)[0]
areas = []
while at < len(data) - 8:
    h, n = struct.unpack_from('<IQ', data, at)
    areas.append((at, h, n)); at += 12 + n
assert at == len(data) - 8, 'the areas do not end at the checksum'
if damage == 'last-length':
    at, h, n = areas[-1]
    struct.pack_into('<Q', data, at + 4, n + 1)
else:
    at, h, n = next(a for a in areas if a[1] == tag('names.hwm'))
    if n == 2: struct.pack_into('<h', data, at + 12, 32767)
    else: struct.pack_into('<i', data, at + 12, 0x7fffffff)
struct.pack_into('<Q', data, len(data) - 8, checksum(bytes(data[:-8])))
open(path, 'wb').write(data)
EOF
  ino=$(inode "$img"); expect "$damage" "$cache"; rebuilt "$ino" "$damage"
done

# Another build's image (a copy of the program is another file) and
# another profile's, put where this program looks for its own.
cp "$tarn" "$tmp/copy"
printf ':q\n' | env -u TARNFLAGS TARNHOME="$src" XDG_CACHE_HOME="$tmp/copycache" timeout 60 "$tmp/copy" >/dev/null 2>&1
cp "$(image_of "$tmp/copycache")" "$img"
ino=$(inode "$img"); expect "another build's image" "$cache"; rebuilt "$ino" "another build's image"
printf ':q\n' | env -u TARNFLAGS -u TARNHOME XDG_CACHE_HOME="$tmp/othercache" timeout 60 "$other" >/dev/null 2>&1
cp "$(image_of "$tmp/othercache")" "$img"
ino=$(inode "$img"); expect "another profile's image" "$cache"; rebuilt "$ino" "another profile's image"

# A stale image: the prelude edited, once as an editor would, once keeping
# its size and modification time.
mkdir -p home
cp -r "$src/lib" home/lib
probe() {  # CACHE
  printf 'imageProbe\n:q\n' | env -u TARNFLAGS TARNHOME="$tmp/home" XDG_CACHE_HOME="$1" timeout 60 "$tarn" 2>&1 |
    sed -n 's/^Prelude> \(..*\)$/\1/p' | head -1
}
probe "$tmp/stale" >/dev/null
printf '\nimageProbe :: Int\nimageProbe = 41\n' >> home/lib/Prelude.hs
[ "$(probe "$tmp/stale")" = 41 ] || fail "the edited prelude was not read: $(probe "$tmp/stale")"
stamp=$(stat -c %y home/lib/Prelude.hs)
# (in place: the same file, not a new one renamed over it)
python3 -c 'import sys
f = open(sys.argv[1], "r+b"); d = f.read(); f.seek(d.rindex(b"= 41")); f.write(b"= 42")' home/lib/Prelude.hs
touch -d "$stamp" home/lib/Prelude.hs
[ "$(probe "$tmp/stale")" = 42 ] || fail "an edit keeping size and time was not seen: $(probe "$tmp/stale")"
[ "$(probe "$tmp/stale")" = 42 ] || fail "the image of the edited prelude is wrong"

# With the progress dots on, a start from the image shows the same dotted
# lines as a load.
dots() { printf ':gc\n:q\n' | env -u TARNHOME TARNFLAGS=+. XDG_CACHE_HOME="$1" timeout 60 "$tarn" 2>&1; }
dotted=$(dots "$none")
printf '%s\n' "$dotted" | grep -q '^Parsing\.\.\.' || fail "no progress dots: $dotted"
for n in 1 2; do
  [ "$(dots "$cache")" = "$dotted" ] || fail "with the dots on, start $n differs from one without an image"
done

# Nowhere to write: a cache that is a file, not a directory.
: > "$tmp/file"
expect "a cache where nothing can be written" "$tmp/file/cache"

# A FIFO in the image's place is passed over, not waited for.
mkdir -p "$tmp/fifo/tarn"
mkfifo "$tmp/fifo/tarn/$(basename "$img")"
expect "a FIFO in the image's place" "$tmp/fifo"

# Two starts at once with no image: both work, and the image left is good.
both=$tmp/both
session "$both" > one.out &
session "$both" > two.out &
wait
[ "$(cat one.out)" = "$reference" ] || fail "the first of two starts at once differs"
[ "$(cat two.out)" = "$reference" ] || fail "the second of two starts at once differs"
img=$(image_of "$both")
ino=$(inode "$img"); expect "after two starts at once" "$both"; used "$ino" "after two starts at once"

# tarn-run: the program's output and status are the same from the image.
printf 'main = print (sum [1..100 :: Int]) >> putStr "done\\n"\n' > prog.hs
program() { env -u TARNFLAGS -u TARNHOME XDG_CACHE_HOME="$1" timeout 60 "$run" prog.hs 2>&1; echo "[exit $?]"; }
want=$(program "$none")
for n in 1 2; do
  got=$(program "$tmp/runcache")
  [ "$got" = "$want" ] || fail "tarn-run, start $n: '$got' instead of '$want'"
done

[ "$failures" = 0 ] || exit 1
echo "image tests passed"
