#!/usr/bin/env python3
"""PCX pictures through lumivex-render: a frame at 0 % of a fade is the --from picture
unchanged, so every decoding case is checked against pixels worked out here; refusals answer one
line on stderr, exit status 2 and write no file. Standard library only.

usage: render_pcx_test.py LUMIVEX_RENDER"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from independent_effects import read_png_rgb  # noqa: E402

# The test palette: entry i is red i, green 7 i, blue 255 - i.
PALETTE = [(i, (i * 7) & 255, 255 - i) for i in range(256)]
SYSTEM16 = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]


def pcx(w, h, bpl, data, version=5, encoding=1, planes=1, x0=0, y0=0, trailer=True,
        manufacturer=10):
    head = struct.pack("<BBBBHHHHHH48sBBHHHH54s", manufacturer, version, encoding, 8, x0, y0,
                       (x0 + w - 1) & 0xFFFF, (y0 + h - 1) & 0xFFFF, 72, 72, bytes(48), 0, planes,
                       bpl, 1, 0, 0, bytes(54))
    assert len(head) == 128
    tail = bytes([12]) + b"".join(bytes(c) for c in PALETTE) if trailer else b""
    return head + bytes(data) + tail


def rle(raw):
    out, i = bytearray(), 0
    while i < len(raw):
        n = 1
        while i + n < len(raw) and raw[i + n] == raw[i] and n < 63:
            n += 1
        if n == 1 and raw[i] < 0xC0:
            out.append(raw[i])
        else:
            out += bytes([0xC0 | n, raw[i]])
        i += n
    return bytes(out)


def colours(indices, table=None):
    if table is None:
        return [(r << 16) | (g << 8) | b for r, g, b in (PALETTE[i] for i in indices)]
    return [table[i] if i < len(table) else 0 for i in indices]


CASES = [
    ("run across rows", 4, 2, pcx(4, 2, 4, [0xC6, 7, 0xC2, 9]), colours([7] * 6 + [9, 9])),
    ("empty runs", 4, 1, pcx(4, 1, 4, [0xC0, 5, 1, 2, 0xC0, 9, 3, 4]), colours([1, 2, 3, 4])),
    ("run clipped at the end", 2, 2, pcx(2, 2, 2, [0xC3, 1, 0xFF, 2]), colours([1, 1, 1, 2])),
    ("raw data with the trailer", 3, 2, pcx(3, 2, 4, [1, 2, 3, 200, 4, 5, 6, 201], encoding=0),
     colours([1, 2, 3, 4, 5, 6])),
    ("stride padding", 3, 2, pcx(3, 2, 4, rle([1, 2, 3, 254, 4, 5, 6, 254])),
     colours([1, 2, 3, 4, 5, 6])),
    ("several planes", 2, 2, pcx(2, 2, 2, rle([1, 2, 50, 51, 60, 61, 3, 4, 52, 53, 62, 63]),
                                  planes=3), colours([1, 2, 3, 4])),
    ("XMin and YMin", 3, 2, pcx(3, 2, 3, rle([1, 2, 3, 4, 5, 6]), x0=20, y0=7),
     colours([1, 2, 3, 4, 5, 6])),
    ("1 x 1", 1, 1, pcx(1, 1, 1, [0x3F]), colours([63])),
    ("version 3", 3, 1, pcx(3, 1, 3, [5, 9, 0xC2], version=3, trailer=False),
     colours([5, 9, 0], SYSTEM16)),
    ("long runs", 70, 3, pcx(70, 3, 70, rle([(x // 9) * 31 % 256 for x in range(210)])),
     colours([(x // 9) * 31 % 256 for x in range(210)])),
]

REFUSALS = [
    ("wrong manufacturer", pcx(2, 1, 2, [1, 2], manufacturer=11), "is not a picture"),
    ("width below one", pcx(2, 1, 2, [1, 2], x0=5)[:8] + struct.pack("<H", 4) +
     pcx(2, 1, 2, [1, 2], x0=5)[10:], None),
    ("more than 2^28 pixels", pcx(65536, 4097, 65535, [0xC1, 1], planes=2), None),
    ("stride narrower than the width", pcx(4, 1, 3, [1, 2, 3]), None),
    ("too short for the palette", pcx(2, 1, 2, [1, 2], trailer=False), None),
    ("header cut short", pcx(2, 1, 2, [1, 2])[:100], None),
]


BITMAP = "[ BITMAP ] - Bitmap Animation"


def run(tool, *args):
    return subprocess.run([tool, *args], capture_output=True, text=True, timeout=120)


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        def path(name, data=None):
            p = os.path.join(tmp, name)
            if data is not None:
                with open(p, "wb") as f:
                    f.write(data)
            return p

        for index, (name, w, h, data, expected) in enumerate(CASES):
            src = path("from%d.pcx" % index, data)
            # The other picture is a raw PCX too, named in upper case.
            other = path("to%d.PCX" % index, pcx(w, h, w, [1] * (w * h), encoding=0))
            out = path("out%d.png" % index)
            r = run(tool, "--effect", "[ FADE ] - Fade", "--from", src, "--to", other,
                    "--percent", "0", "-o", out)
            if r.returncode != 0:
                failures.append("%s: exit %d: %s" % (name, r.returncode, r.stderr.strip()))
                continue
            got = read_png_rgb(out)
            if got != (w, h, expected):
                failures.append("%s: got %r, want %r" % (name, got, (w, h, expected)))

        good = path("good.pcx", pcx(2, 2, 2, [0xC4, 3]))
        mapfile = path("map.Pcx", pcx(2, 2, 2, [0xC4, 200]))
        r = run(tool, "--effect", BITMAP, "--from", good, "--to", good, "--map",
                mapfile, "--percent", "0", "-o", path("mapped.png"))
        if r.returncode != 0:
            failures.append("--map with a PCX picture: exit %d: %s" % (r.returncode, r.stderr))

        for index, (name, data, words) in enumerate(REFUSALS):
            bad = path("bad%d.pcx" % index, data)
            for option in ("--from", "--to", "--map"):
                out = path("refused%d.png" % index)
                args = {"--from": good, "--to": good}
                args[option] = bad
                argv = ["--effect", BITMAP if option == "--map" else "[ FADE ] - Fade"]
                for key, value in args.items():
                    argv += [key, value]
                argv += ["--percent", "0", "-o", out]
                r = run(tool, *argv)
                lines = r.stderr.strip().splitlines()
                if r.returncode != 2 or len(lines) != 1 or os.path.exists(out):
                    failures.append("%s via %s: exit %d, stderr %r, file written %s" %
                                    (name, option, r.returncode, r.stderr, os.path.exists(out)))
                elif words and words not in lines[0]:
                    failures.append("%s via %s: %r does not say %r" %
                                    (name, option, lines[0], words))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
