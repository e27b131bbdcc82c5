#!/usr/bin/env bash
# The render tool: good runs write real PNG files; every kind of bad input answers one line on
# stderr and exit status 2, never a crash.
set -u
R="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(); assert d[:8]==b'\x89PNG\r\n\x1a\n'; print(*struct.unpack('>II', d[16:24]))" "$1"; }

# Small 24-bit BMP pictures written by hand: two of one size, one of another.
make_bmp() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import struct, sys
path, w, h, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
row = (w * 3 + 3) & ~3
pixels = b''.join(bytes((x * 7 + seed) % 256 for x in range(w * 3)) + bytes(row - w * 3) for _ in range(h))
hdr = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 0, 0, 0, 0)
open(path, 'wb').write(hdr + info + pixels)
PY
}
make_bmp "$work/g.bmp" 64 40 0
make_bmp "$work/h.bmp" 64 40 99
make_bmp "$work/small.bmp" 20 10 5
"$R" --effect Fade --from "$work/g.bmp" --to "$work/h.bmp" --percent 0 -o "$work/a.png" || fail "copy"
[ "$(png_size "$work/a.png")" = "64 40" ] || fail "frame size differs from the input"
"$R" --effect Fade --from "$work/g.bmp" --to "$work/h.bmp" --sheet "$work/sheet.png" || fail "sheet"

[ "$("$R" --list | wc -l)" -eq 62 ] || fail "--list does not print 62 labels"
[ "$("$R" --list | sed -n 3p)" = "[ FADE ] - SmoothDiagonal" ] || fail "--list order"

# Two different pictures, so that another pick would show in the frame.
for i in 1 2 3; do
  "$R" --effect "[ random ] - random selection" --seed 5 --from "$work/g.bmp" --to "$work/h.bmp" --percent 50 -o "$work/r$i.png" || fail "seeded random"
done
cmp -s "$work/r1.png" "$work/r3.png" || fail "the same seed gave different frames"
cmp -s "$work/r1.png" "$work/r2.png" || fail "the same seed gave different frames"

n=$("$R" --effect Plasma --time 100 --from "$work/a.png" --to "$work/a.png" --frames "$work/frames" | grep -o '[0-9]* frames')
[ "$n" = "5 frames" ] || fail "100 ms should give 5 frames, got '$n'"

# Reverse: at percent P the effect's frame at 100 - P with the pictures exchanged.
for p in 0 30 100; do
  "$R" --effect SlideDown --reverse --from "$work/g.bmp" --to "$work/h.bmp" --percent $p -o "$work/rev$p.png" || fail "reverse at $p"
  "$R" --effect SlideDown --from "$work/h.bmp" --to "$work/g.bmp" --percent $((100 - p)) -o "$work/fwd$p.png" || fail "forward at $((100 - p))"
  cmp -s "$work/rev$p.png" "$work/fwd$p.png" || fail "reversed SlideDown at $p is not the exchanged frame at $((100 - p))"
done

# The animated WebP holds the APNG's frames, pixel for pixel, with their 20 ms each.
"$R" --effect SlideDown --easing OutCubic --reverse --time 200 --from "$work/g.bmp" --to "$work/h.bmp" --apng "$work/anim.png" >/dev/null || fail "apng"
n=$("$R" --effect SlideDown --easing lxeOutCubic --reverse --time 200 --from "$work/g.bmp" --to "$work/h.bmp" --webp "$work/anim.webp" | grep -o '[0-9]* frames')
[ "$n" = "10 frames" ] || fail "200 ms should give 10 WebP frames, got '$n'"
webpmux -info "$work/anim.webp" > "$work/webp.info" || fail "webpmux cannot read the WebP"
[ "$(grep -c '^ *[0-9][0-9]*:' "$work/webp.info")" -eq 10 ] || fail "webpmux counts another number of frames: $(cat "$work/webp.info")"
for i in $(seq 1 10); do
  webpmux -get frame "$i" "$work/anim.webp" -o "$work/wf$i.webp" >/dev/null 2>&1 || fail "webpmux cannot take frame $i"
  dwebp "$work/wf$i.webp" -pam -o "$work/wf$i.pam" >/dev/null 2>&1 || fail "dwebp cannot decode frame $i"
done
python3 - "$work/anim.png" "$work/webp.info" "$work" <<'PY' || fail "the WebP frames differ from the APNG's"
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, w, h, frames, cur, delays = 8, 0, 0, [], None, []
while pos < len(data):
    n, t = struct.unpack('>I4s', data[pos:pos + 8]); body = data[pos + 8:pos + 8 + n]; pos += 12 + n
    if t == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10]); assert (depth, ctype) == (8, 6)
    elif t == b'fcTL':
        fw, fh, fx, fy, dn, dd = struct.unpack('>IIIIHH', body[4:24]); assert (fw, fh, fx, fy) == (w, h, 0, 0)
        delays.append(dn * 1000 // (dd or 100)); cur = bytearray(); frames.append(cur)
    elif t == b'IDAT' and cur is not None: cur += body
    elif t == b'fdAT': cur += body[4:]
def unfilter(raw):
    out, prev, stride = [], bytearray(w * 4), w * 4
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0; b = prev[i]; c = prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(bytes(line)); prev = line
    return b''.join(out)
apng = [unfilter(zlib.decompress(bytes(f))) for f in frames]
info = open(sys.argv[2]).read()
durations = [int(l.split()[6]) for l in info.splitlines() if l.strip()[:1].isdigit() and ':' in l.split()[0]]
assert len(apng) == 10 and durations == delays == [20] * 10, (len(apng), durations, delays)
for i, want in enumerate(apng, 1):
    pam = open(f'{sys.argv[3]}/wf{i}.pam', 'rb').read()
    head, px = pam.split(b'ENDHDR\n', 1)
    assert b'WIDTH %d' % w in head and b'HEIGHT %d' % h in head and b'DEPTH 4' in head, head
    assert px == want, f'frame {i} differs'
assert apng[0] != apng[-1]
PY

# Frames of several effects, rotations, resolutions and tile counts against a computation of
# their own.
python3 "$(dirname "$0")/independent_effects.py" "$R" "${2:-1}" || fail "frames differ from the independent computation"

expect_refusal() {
  local err
  err=$("$R" "$@" 2>&1 >/dev/null)
  local rc=$?
  [ $rc -eq 2 ] || fail "exit $rc (want 2) for: $*"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "not one line for: $* -> $err"
}
A="$work/a.png"
expect_refusal --effect Fade --from "$work/missing.png" --to "$A" --percent 5 -o "$work/x.png"
expect_refusal --effect Fade --from "$A" --to "$work/small.bmp" --percent 5 -o "$work/x.png"
expect_refusal --effect "No such effect" --from "$A" --to "$A" --percent 5 -o "$work/x.png"
expect_refusal --effect Fade --from "$A" --to "$A" --percent 101 -o "$work/x.png"
expect_refusal --effect Fade --from "$A" --to "$A" --percent x -o "$work/x.png"
expect_refusal --effect Fade --from "$A" --to "$A" --rotation 45 --percent 5 -o "$work/x.png"
expect_refusal --effect Fade --from "$A" --to "$A" --percent 5
expect_refusal --effect "[ RANDOM ] - Random selection" --from "$A" --to "$A" --percent 5 -o "$work/x.png"
expect_refusal --effect "[ BITMAP ] - Bitmap Animation" --from "$A" --to "$A" --percent 5 -o "$work/x.png"
expect_refusal --effect Fade --from "$A" --to "$A" --percent 5 -o "$work/no/such/dir/x.png"
expect_refusal --unknown-option
expect_refusal --effect Fade --from "$A" --to "$A" --easing Sideways --webp "$work/x.webp"
expect_refusal --effect Fade --from "$A" --to "$A" --reverse --reverse --webp "$work/x.webp"
expect_refusal --effect Fade --from "$A" --to "$A" --webp "$work/x.webp" --apng "$work/x.png"
printf 'not a picture' > "$work/bad.png"
expect_refusal --effect Fade --from "$work/bad.png" --to "$A" --percent 5 -o "$work/x.png"

# Numbers: strict digits, and the published ranges (Time 50-9000, Resolution 1-10, TileCount 1-20,
# percent 0-100); the setters would clamp silently.
for bad in "--time 0" "--time 49" "--time 9001" "--tiles -1" "--tiles 0" "--tiles 21" \
           "--resolution 0" "--resolution 11" "--resolution 2147483647" "--seed -1" \
           "--percent -1" "--percent 99999999999999999999999"; do
  # shellcheck disable=SC2086
  expect_refusal --effect Fade --from "$A" --to "$A" $bad -o "$work/x.png" $( [ "${bad%% *}" = --percent ] || echo --percent 5)
done
for text in " 5" "+5" "5 " "" "0x5" "5.0" "-" "1e2"; do
  expect_refusal --effect Fade --from "$A" --to "$A" --percent "$text" -o "$work/x.png"
  expect_refusal --effect Fade --from "$A" --to "$A" --time "$text" --percent 5 -o "$work/x.png"
done
"$R" --effect Fade --from "$A" --to "$A" --time 50 --resolution 10 --tiles 20 --percent 100 -o "$work/x.png" || fail "lowest time, highest resolution and tiles"
"$R" --effect Fade --from "$A" --to "$A" --time 9000 --resolution 1 --tiles 1 --percent 0 -o "$work/x.png" || fail "highest time, lowest resolution and tiles"

# No output may overwrite an input, whatever its spelling; the refusal writes nothing.
cp "$work/g.bmp" "$work/g.keep"
ln -s "$work/g.bmp" "$work/link.bmp"
ln "$work/g.bmp" "$work/hard.bmp"
snapshot() { (cd "$work" && ls -A | sort); }
expect_clean_refusal() {
  local before; before=$(snapshot)
  expect_refusal "$@"
  [ "$(snapshot)" = "$before" ] || fail "files changed for: $*"
  cmp -s "$work/g.bmp" "$work/g.keep" || fail "the input changed for: $*"
}
G="$work/g.bmp"
expect_clean_refusal --effect Fade --from "$G" --to "$work/h.bmp" --percent 5 -o "$G"
expect_clean_refusal --effect Fade --from "$work/h.bmp" --to "$G" --percent 5 -o "$work/./sub/../g.bmp"
expect_clean_refusal --effect Fade --from "$G" --to "$work/h.bmp" --percent 5 -o "$work/link.bmp"
expect_clean_refusal --effect Fade --from "$work/link.bmp" --to "$work/h.bmp" --percent 5 -o "$work/hard.bmp"
expect_clean_refusal --effect Fade --from "$G" --to "$work/h.bmp" --sheet "$G"
expect_clean_refusal --effect Fade --from "$G" --to "$work/h.bmp" --apng "$G"
expect_clean_refusal --effect Fade --from "$G" --to "$work/h.bmp" --webp "$work/link.bmp"
expect_clean_refusal --gallery "$G" --from "$G" --to "$work/h.bmp"
mkdir -p "$work/in"
cp "$work/a.png" "$work/in/frame002.png"
cp "$work/a.png" "$work/in.keep"
before=$(cd "$work/in" && ls -A)
expect_refusal --effect Fade --time 100 --from "$work/./in/frame002.png" --to "$work/a.png" --frames "$work/in/../in"
[ "$(cd "$work/in" && ls -A)" = "$before" ] || fail "--frames wrote into the folder of its input"
cmp -s "$work/in/frame002.png" "$work/in.keep" || fail "--frames changed its input"

# A write that fails, early or late, is an error and leaves no file (not even a partial one);
# an existing file stays as it was.
expect_clean_refusal --effect Fade --from "$A" --to "$A" --percent 5 -o /dev/full
expect_clean_refusal --effect Fade --from "$G" --to "$work/h.bmp" --percent 5 -o "$work"
# Noise, so that a frame's PNG is larger than the 2 KB limit below and the write fails late.
python3 - "$work/noise.bmp" <<'PY'
import random, struct, sys
random.seed(7)
w, h = 64, 40
pixels = bytes(random.randrange(256) for _ in range(w * h * 3))
hdr = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 0, 0, 0, 0)
open(sys.argv[1], 'wb').write(hdr + info + pixels)
PY
cp "$work/g.keep" "$work/old.png"
before=$(snapshot)
err=$( (ulimit -f 2; "$R" --effect Fade --from "$work/noise.bmp" --to "$work/h.bmp" --sheet "$work/old.png") 2>&1 >/dev/null)
rc=$?
[ $rc -eq 2 ] || fail "a write over the file-size limit exits $rc (want 2)"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "not one line for a write over the file-size limit: $err"
[ "$(snapshot)" = "$before" ] || fail "a failed write left a file behind"
cmp -s "$work/old.png" "$work/g.keep" || fail "a failed write changed the file it would replace"
before=$(snapshot)
err=$( (ulimit -f 2; "$R" --effect Fade --time 200 --from "$work/noise.bmp" --to "$work/h.bmp" --frames "$work/fr") 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "--frames over the file-size limit does not exit 2"
[ "$(snapshot)" = "$before" ] || fail "a failed --frames run left files behind"

# Sheet sizes are worked out in 64 bits; one beyond 2^28 pixels is refused, not attempted.
python3 - "$work/tall.png" <<'PY'
import struct, sys, zlib
w, h = 1, 1500000
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
raw = b'\x00\x80' * h
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0)) + \
      chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
open(sys.argv[1], 'wb').write(png)
PY
err=$("$R" --gallery "$work/gallery.png" --from "$work/tall.png" --to "$work/tall.png" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "a gallery beyond 2^28 pixels is not refused"
case "$err" in *"too large"*) ;; *) fail "gallery refusal does not say it is too large: $err" ;; esac
[ ! -e "$work/gallery.png" ] || fail "a refused gallery left a file"
echo "ok"
