#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora: small BMP, PNG, JPEG, PCX, surface-stream and bitmap-link
files that cover the paths of each reader (every BMP depth, RLE8, top-down rows; every PNG
colour type and depth, tRNS, Adam7; baseline, progressive, grey, restart and CMYK JPEG; encoded
and raw PCX, several planes, no palette). Run it from anywhere; it rewrites
fuzz/corpus/{bmp,png,jpeg,pcx,surface_stream,bitmap_link}. The JPEG seeds need a C compiler and
libjpeg's headers."""
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
W, H = 7, 5


def reset(name):
    path = os.path.join(CORPUS, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def colour(x, y):
    return ((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * 97 + y * 13) & 255)


# ---- BMP -------------------------------------------------------------------------------------

def bmp_file(info, palette, pixels):
    offset = 14 + len(info) + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette
            + pixels)


def bmp_info(bits, compression=0, height=H, size_image=0, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, W, height, 1, bits, compression, size_image, 2835,
                       2835, colours, 0)


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def bmp_rows(bits, top_down=False):
    rows = []
    for y in range(H):
        if bits in (1, 4, 8):
            idx = [(x + y) % (1 << bits) for x in range(W)]
            if bits == 8:
                row = bytes(idx)
            else:
                per = 8 // bits
                row = bytearray()
                for i in range(0, W, per):
                    b = 0
                    for k in range(per):
                        v = idx[i + k] if i + k < W else 0
                        b |= v << (8 - bits * (k + 1))
                    row.append(b)
                row = bytes(row)
        elif bits == 16:
            row = b"".join(struct.pack("<H", ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                           for r, g, b in (colour(x, y) for x in range(W)))
        elif bits == 24:
            row = b"".join(bytes((b, g, r)) for r, g, b in (colour(x, y) for x in range(W)))
        else:
            row = b"".join(bytes((b, g, r, (x * 40) & 255))
                           for x, (r, g, b) in enumerate(colour(x, y) for x in range(W)))
        rows.append(pad(row))
    return b"".join(rows if top_down else reversed(rows))


def palette(n):
    return b"".join(bytes((i * 7 & 255, i * 13 & 255, i * 29 & 255, 0)) for i in range(n))


def make_bmp():
    out = reset("bmp")
    for bits in (1, 4, 8):
        write(out, f"pal{bits}.bmp", bmp_file(bmp_info(bits, colours=1 << bits),
                                               palette(1 << bits), bmp_rows(bits)))
    write(out, "rgb16.bmp", bmp_file(bmp_info(16), b"", bmp_rows(16)))
    write(out, "rgb24.bmp", bmp_file(bmp_info(24), b"", bmp_rows(24)))
    write(out, "rgb24_topdown.bmp", bmp_file(bmp_info(24, height=-H), b"", bmp_rows(24, True)))
    write(out, "rgb32.bmp", bmp_file(bmp_info(32), b"", bmp_rows(32)))
    # 16 bits 5-6-5 and 32 bits with an alpha mask, through BI_BITFIELDS.
    masks565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    write(out, "bitfields565.bmp", bmp_file(bmp_info(16, compression=3), masks565,
                                            bmp_rows(16)))
    v4 = struct.pack("<IiiHHIIiiIIIIII", 108, W, H, 1, 32, 3, 0, 2835, 2835, 0, 0,
                     0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000) + b"\0" * 52
    write(out, "v4_alpha32.bmp", bmp_file(v4, b"", bmp_rows(32)))
    # RLE8: runs, an absolute run, a delta and the end marks.
    rle = bytearray()
    for y in range(H):
        if y == 2:
            rle += bytes((0, 2, 3, 1))  # delta: 3 right, 1 down
            continue
        if y == 3:
            rle += bytes((4, y))
        else:
            rle += bytes((3, y, 0, 4, 9, 8, 7, 6))
        rle += bytes((0, 0))
    rle += bytes((0, 1))
    write(out, "rle8.bmp", bmp_file(bmp_info(8, compression=1, size_image=len(rle), colours=16),
                                    palette(16), bytes(rle)))
    rle4 = bytes((4, 0x12, 0, 0, 3, 0x34, 0, 0, 0, 1))
    write(out, "rle4.bmp", bmp_file(bmp_info(4, compression=2, size_image=len(rle4), colours=16),
                                    palette(16), rle4))


# ---- PNG -------------------------------------------------------------------------------------

def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2))


def sample(ct, depth, x, y, c):
    top = (1 << depth) - 1
    if ct == 3:
        return (x + 2 * y) % min(top + 1, 6)
    return ((x * 53 + y * 31 + c * 101) * 257) % (top + 1)


def png_row(ct, depth, xs, y):
    vals = [sample(ct, depth, x, y, c) for x in xs for c in range(CHANNELS[ct])]
    if depth == 16:
        return b"".join(struct.pack(">H", v) for v in vals)
    if depth == 8:
        return bytes(vals)
    out = bytearray()
    per = 8 // depth
    for i in range(0, len(vals), per):
        b = 0
        for k in range(per):
            v = vals[i + k] if i + k < len(vals) else 0
            b |= v << (8 - depth * (k + 1))
        out.append(b)
    return bytes(out)


def png_file(ct, depth, interlace=False, trns=None):
    raw = bytearray()
    passes = ADAM7 if interlace else ((0, 0, 1, 1),)
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, W, dx))
        if not xs:
            continue
        for y in range(y0, H, dy):
            raw += b"\0" + png_row(ct, depth, xs, y)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, depth, ct, 0, 0, 1 if interlace else 0))
    if ct == 3:
        data += chunk(b"PLTE", bytes(v for i in range(6) for v in (i * 40, 255 - i * 40, i * 9)))
    if trns is not None:
        data += chunk(b"tRNS", trns)
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    return data + chunk(b"IEND", b"")


def make_png():
    out = reset("png")
    depths = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}
    for ct, ds in depths.items():
        for d in ds:
            write(out, f"ct{ct}_{d}.png", png_file(ct, d))
    write(out, "ct0_8_trns.png", png_file(0, 8, trns=struct.pack(">H", 31)))
    write(out, "ct2_8_trns.png", png_file(2, 8, trns=struct.pack(">HHH", 0, 53, 101)))
    write(out, "ct3_4_trns.png", png_file(3, 4, trns=bytes((0, 128, 255))))
    write(out, "ct6_8_adam7.png", png_file(6, 8, interlace=True))
    write(out, "ct0_1_adam7.png", png_file(0, 1, interlace=True))
    write(out, "ct3_2_adam7_trns.png", png_file(3, 2, interlace=True, trns=bytes((7,))))


# ---- JPEG ------------------------------------------------------------------------------------

JPEG_WRITER = r"""
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>
/* jpeg_seed OUT MODE: MODE is baseline, progressive, grey, restart, cmyk or arith. */
int main(int argc, char** argv) {
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr e;
  FILE* f = fopen(argv[1], "wb");
  const char* m = argv[2];
  int w = 16, h = 12, n, x, y;
  unsigned char row[16 * 4];
  JSAMPROW rows[1] = {row};
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  n = m[0] == 'g' ? 1 : m[0] == 'c' ? 4 : 3;
  c.input_components = n;
  c.in_color_space = n == 1 ? JCS_GRAYSCALE : n == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 50, TRUE);
  if (m[0] == 'p') jpeg_simple_progression(&c);
  if (m[0] == 'r') c.restart_in_rows = 1;
  if (m[0] == 'a') c.arith_code = TRUE;
  jpeg_start_compress(&c, TRUE);
  for (y = 0; y < h; ++y) {
    for (x = 0; x < w * n; ++x) row[x] = (unsigned char)(x * 29 + y * 17);
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(f);
  return 0;
}
"""


def make_jpeg():
    out = reset("jpeg")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "jpeg_seed.c")
        exe = os.path.join(tmp, "jpeg_seed")
        with open(src, "w") as f:
            f.write(JPEG_WRITER)
        subprocess.check_call(["cc", "-O1", "-o", exe, src, "-ljpeg"])
        for mode in ("baseline", "progressive", "grey", "restart", "cmyk", "arith"):
            subprocess.check_call([exe, os.path.join(out, mode + ".jpg"), mode])


# ---- Surface stream --------------------------------------------------------------------------

def surface(name, w, h, stored_h=None):
    units = name.encode("utf-16-le")
    pixels = bytes((x * 3 + y) & 255 for y in range(h) for x in range(w * 4))
    return (struct.pack("<i", len(units) // 2) + units
            + struct.pack("<ii", w, h if stored_h is None else stored_h) + pixels)


def make_surface():
    out = reset("surface_stream")
    write(out, "named.bin", surface("Glyph \u00e9", 3, 2))
    write(out, "bottom_up.bin", surface("", 4, 3, stored_h=-3))
    write(out, "zero.bin", surface("z", 0, 5, stored_h=5))


# ---- PCX -------------------------------------------------------------------------------------

def pcx(w, h, bpl, data, version=5, encoding=1, planes=1, x0=0, y0=0, trailer=True):
    head = struct.pack("<BBBBHHHHHH48sBBHHHH54s", 10, version, encoding, 8, x0, y0, x0 + w - 1,
                       y0 + h - 1, 72, 72, bytes(48), 0, planes, bpl, 1, 0, 0, bytes(54))
    tail = bytes([12]) + bytes(colour(i, 0)[c] for i in range(256) for c in range(3))
    return head + bytes(data) + (tail if trailer else b"")


def pcx_rle(raw):
    out, i = bytearray(), 0
    while i < len(raw):
        n = 1
        while i + n < len(raw) and raw[i + n] == raw[i] and n < 63:
            n += 1
        out += bytes([raw[i]]) if n == 1 and raw[i] < 0xC0 else bytes([0xC0 | n, raw[i]])
        i += n
    return bytes(out)


def make_pcx():
    out = reset("pcx")
    rows = bytes((x // 2 * 40 + y) & 255 for y in range(H) for x in range(8))
    write(out, "rle.pcx", pcx(W, H, 8, pcx_rle(rows)))
    write(out, "raw.pcx", pcx(W, H, 8, rows, encoding=0))
    write(out, "planes.pcx", pcx(W, 2, 4, pcx_rle(rows[:24]), planes=3, x0=3, y0=9))
    write(out, "version3.pcx", pcx(W, H, 8, pcx_rle(rows), version=3, trailer=False))
    write(out, "runs.pcx", pcx(W, H, 8, bytes([0xC0, 1, 0xFF, 200, 0x3F, 0xC2])))


# ---- Bitmap links ----------------------------------------------------------------------------

def link(name, left, top, right, bottom):
    units = name.encode("utf-16-le")
    return struct.pack("<i", len(units) // 2) + units + struct.pack("<iiii", left, top, right,
                                                                     bottom)


def make_bitmap_link():
    out = reset("bitmap_link")
    write(out, "inside.bin", link("Button", 1, 2, 6, 5))
    write(out, "past.bin", link("", -3, 2, 40, 9))
    write(out, "inverted.bin", link("\u00e9", 6, 5, 1, 2))
    write(out, "huge.bin", link("x", -2**31, -2**31, 2**31 - 1, 2**31 - 1))


# ---- Form data with pictures and a font ------------------------------------------------------

def hex_block(data, indent):
    lines = [data[i:i + 32].hex().upper() for i in range(0, len(data), 32)]
    return "{\n" + "\n".join(" " * indent + line for line in lines) + "}"


def picture_data(class_name, file_bytes, counted):
    head = bytes((len(class_name),)) + class_name.encode()
    return head + (struct.pack("<I", len(file_bytes)) if counted else b"") + file_bytes


def make_formdata_pictures():
    out = os.path.join(CORPUS, "formdata")
    read = lambda *p: open(os.path.join(CORPUS, *p), "rb").read()
    pictures = [("TlxPngImage", read("png", "ct3_2_adam7_trns.png"), False),
                ("TBitmap", read("bmp", "pal4.bmp"), True),
                ("TJPEGImage", read("jpeg", "grey.jpg"), True)]
    text = "object Form1: TFzForm\n"
    for i, (name, data, counted) in enumerate(pictures):
        text += f"  object P{i}: TFzThing\n"
        if i == 0:
            text += ("    Font.Color = clNavy\n    Font.Height = -15\n"
                     "    Font.Name = 'Arial'\n    Font.Style = [fsBold, fsItalic]\n")
        text += "    Picture.Data = " + hex_block(picture_data(name, data, counted), 6) + "\n"
        text += "  end\n"
    text += "end\n"
    write(out, "pictures.txt", text.encode())


if __name__ == "__main__":
    make_bmp()
    make_png()
    make_jpeg()
    make_pcx()
    make_surface()
    make_bitmap_link()
    make_formdata_pictures()
