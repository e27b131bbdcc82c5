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
printf 'not a picture' > "$work/bad.png"
expect_refusal --effect Fade --from "$work/bad.png" --to "$A" --percent 5 -o "$work/x.png"
echo "ok"
