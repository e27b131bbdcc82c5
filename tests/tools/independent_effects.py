#!/usr/bin/env python3
"""Frames of lumivex-render held against a second, independent computation.

The frames are recomputed here from the algorithms as they are defined for the engine (one
step at a given percent: source copy, effect procedure, composition), on small noise pictures
with some key-colour pixels, for every effect and the bitmap-driven transition under every
rotation, at several resolutions, tile counts and percents, and compared pixel for pixel with
`lumivex-render --percent P -o FRAME.png`. Standard library only.

usage: independent_effects.py LUMIVEX_RENDER [EVERY]

EVERY > 1 checks every EVERY-th case only (slow builds, such as the sanitizer build).
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

KEY = 0x7F007F  # red 0x7F, green 0, blue 0x7F
OPAQUE = 0xFF000000


# ---------------------------------------------------------------------------------------------
# Arithmetic


def muldiv(a, b, c):
    """a * b / c rounded to nearest, halves away from zero."""
    n = a * b
    q, r = divmod(abs(n), abs(c))
    if 2 * r >= abs(c):
        q += 1
    return q if (n >= 0) == (c > 0) else -q


def rnd(v):
    """Nearest integer, ties to even."""
    return int(round(v))


class Generator:
    """The shared pseudo-random generator: 32-bit state, linear congruential."""

    def __init__(self, state):
        self.state = state & 0xFFFFFFFF

    def random(self, n):
        self.state = (self.state * 134775813 + 1) & 0xFFFFFFFF
        return (self.state * n) >> 32


def scale(x, a):
    return (x * a + 127) // 255


def mix(top, bottom, a):
    """Colour bytes of top over bottom by a; the alpha byte is bottom's."""
    out = bottom & 0xFF000000
    for sh in (0, 8, 16):
        out |= (scale((top >> sh) & 255, a) + scale((bottom >> sh) & 255, 255 - a)) << sh
    return out


def blend(src, dst):
    a = src >> 24
    if a == 0:
        return dst
    if a == 255:
        return src
    return mix(src, dst, a)


def merge_pixel(top, bottom):
    a = top >> 24
    if a == 255:
        return top
    if a == 0:
        return bottom
    return mix(top, bottom, a)


# ---------------------------------------------------------------------------------------------
# Surfaces


class Surface:
    def __init__(self, w, h, px=None):
        self.w, self.h = w, h
        self.px = list(px) if px is not None else [0] * (w * h)
        self.alpha_blend = False
        self.transparent = False

    def copy(self):
        s = Surface(self.w, self.h, self.px)
        s.alpha_blend, s.transparent = self.alpha_blend, self.transparent
        return s

    def draw(self, target, x, y):
        """Natural-size draw of the whole surface at (x, y), in its own draw mode; row by row
        in increasing order, each row read before it is written."""
        left, top = max(x, 0), max(y, 0)
        right, bottom = min(x + self.w, target.w), min(y + self.h, target.h)
        if right <= left or bottom <= top:
            return
        if self.alpha_blend:
            op = blend
        elif self.transparent:
            op = lambda s, d: d if (s & 0xFFFFFF) == KEY else s
        else:
            op = lambda s, d: s
        n = right - left
        for ty in range(top, bottom):
            sy = ty - y
            start = sy * self.w + left - x
            row = self.px[start:start + n]
            base = ty * target.w + left
            for i, p in enumerate(row):
                target.px[base + i] = op(p, target.px[base + i])

    def clear_key_alpha(self):
        self.px = [p & 0xFFFFFF if (p & 0xFFFFFF) == KEY else p for p in self.px]


# ---------------------------------------------------------------------------------------------
# Mask drawing


def mask_line(m, w, h, x1, y1, x2, y2, v):
    dx, dy = x2 - x1, y2 - y1
    ax, ay = abs(dx), abs(dy)
    big = max(ax, ay)
    x, y, ex, ey = x1, y1, 0, 0
    if 0 <= x < w and 0 <= y < h:
        m[y * w + x] = v
    for _ in range(big + 1):
        ex += ax
        ey += ay
        moved = False
        if ex > big:
            ex -= big
            x += 1 if dx > 0 else -1
            moved = True
        if ey > big:
            ey -= big
            y += 1 if dy > 0 else -1
            moved = True
        if moved and 0 <= x < w and 0 <= y < h:
            m[y * w + x] = v


def mask_circle(m, w, h, ox, oy, r, v):
    def put(x, y):
        if 0 <= x < w and 0 <= y < h:
            m[y * w + x] = v

    def octants(x, y):
        for e in (x, x + 1):
            put(ox + e, oy + y)
            put(ox + e, oy - y)
            put(ox - e, oy - y)
            put(ox - e, oy + y)
        for e in (y, y + 1):
            put(ox + e, oy + x)
            put(ox + e, oy - x)
            put(ox - e, oy - x)
            put(ox - e, oy + x)

    x, y, d = 0, r, 3 - 2 * r
    while x < y:
        octants(x, y)
        if d < 0:
            d += 4 * x + 6
        else:
            d += 4 * (x - y) + 10
            y -= 1
        x += 1
    if x == y:
        octants(x, y)


def ramp(p, i, n):
    s = 2 * p / n if n != 0 else 2 * p
    g = muldiv(rnd(2 * p - i * s), 255, 100)
    return 255 if p == 100 or g > 255 else g


def fade_value(p):
    return muldiv(p, 255, 100)


# ---------------------------------------------------------------------------------------------
# Mask effects: (mask, w, h, p), the mask zero-filled. Most return at once at p = 0; the ones
# marked "always" draw at 0 too.


class Shape:
    """The geometry shared by the members: centre, aspect steps, diagonal."""

    def __init__(self, w, h):
        self.cx, self.cy = w // 2, h // 2
        self.kx, self.ky = (1.0, h / w) if h < w else (w / h, 1.0)
        self.longest = w if h < w else h
        self.diag = math.sqrt(w * w + h * h)


def rows(m, w, h, ys, v):
    for y in ys:
        mask_line(m, w, h, 0, y, w - 1, y, v)


def rect(m, w, h, hx, hy, v):
    g = Shape(w, h)
    cx, cy = g.cx, g.cy
    mask_line(m, w, h, cx - hx, cy + hy, cx - hx, cy - hy, v)
    mask_line(m, w, h, cx - hx, cy - hy, cx + hx, cy - hy, v)
    mask_line(m, w, h, cx + hx, cy - hy, cx + hx, cy + hy, v)
    mask_line(m, w, h, cx + hx, cy + hy, cx - hx, cy + hy, v)


def diamond(m, w, h, hx, hy, v):
    g = Shape(w, h)
    cx, cy = g.cx, g.cy
    mask_line(m, w, h, cx, cy + hy, cx - hx, cy, v)
    mask_line(m, w, h, cx - hx, cy, cx, cy - hy, v)
    mask_line(m, w, h, cx, cy - hy, cx + hx, cy, v)
    mask_line(m, w, h, cx + hx, cy, cx, cy + hy, v)


def plus(m, w, h, a, b, v):
    g = Shape(w, h)
    cx, cy = g.cx, g.cy
    pts = [(cx - a // 2, cy + b), (cx - a // 2, cy + b // 2), (cx - a, cy + b // 2),
           (cx - a, cy - b // 2), (cx - a // 2, cy - b // 2), (cx - a // 2, cy - b),
           (cx + a // 2, cy - b), (cx + a // 2, cy - b // 2), (cx + a, cy - b // 2),
           (cx + a, cy + b // 2), (cx + a // 2, cy + b // 2), (cx + a // 2, cy + b)]
    for i in range(12):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 12]
        mask_line(m, w, h, x1, y1, x2, y2, v)


def invert(m):
    for i in range(len(m)):
        m[i] = 255 - m[i]


def flip(m, v):
    for i in range(len(m)):
        m[i] = 0 if m[i] else v


# Shapes drawn with one value v: (m, w, h, p, v).


def shape_diagonal(m, w, h, p, v):
    c, d = muldiv(w - 1, p, 100), muldiv(h - 1, p, 100)
    for s in range(2 * max(c, d) + 1):
        mask_line(m, w, h, 0, min(s, 2 * d), min(s, 2 * c), 0, v)


def diagonal_reach(w, h, p):
    return rnd(p / 100 * (w - 1)), rnd(p / 100 * (h - 1))


def shape_diagonal_in(m, w, h, p, v):
    cw, ch = diagonal_reach(w, h, p)
    for s in range(max(cw, ch) + 1):
        mask_line(m, w, h, 0, h - 1 - min(s, ch), min(s, cw), h - 1, v)
        mask_line(m, w, h, w - 1 - min(s, cw), 0, w - 1, min(s, ch), v)


def shape_diagonal_out(m, w, h, p, v):
    cw, ch = diagonal_reach(w, h, p)
    if ch < cw:
        for s in range(cw + 1):
            mask_line(m, w, h, 0, min(s, ch), w - 1 - s, h - 1, v)
            mask_line(m, w, h, s, 0, w, h - min(s, ch), v)
    else:
        for s in range(ch + 1):
            mask_line(m, w, h, min(s, cw), 0, w - 1, h - 1 - s, v)
            mask_line(m, w, h, 0, s, w - 1 - min(s, cw), h - 1, v)


def shape_down(m, w, h, p, v):
    rows(m, w, h, range(muldiv(p, h - 1, 100) + 1), v)


def shape_in(m, w, h, p, v):
    for i in range(muldiv(p, h // 2, 100) + 1):
        rows(m, w, h, (h - 1 - i, i), v)


def shape_out(m, w, h, p, v):
    mid = h // 2
    for i in range(muldiv(p, mid, 100) + 1):
        rows(m, w, h, (mid - i, mid + i), v)


def shape_cross_out(m, w, h, p, v):
    g = Shape(w, h)
    c, d = muldiv(p, 2 * w, 100), muldiv(p, 2 * h, 100)
    for e in range(-(c // 4), c // 4 + 1):
        mask_line(m, w, h, g.cx + e, g.cy - d, g.cx + e, g.cy + d, v)
    for e in range(-(d // 4), d // 4 + 1):
        mask_line(m, w, h, g.cx - c, g.cy + e, g.cx + c, g.cy + e, v)


def shape_rect_out(m, w, h, p, v):
    g = Shape(w, h)
    for i in range(muldiv(p, g.longest, 100) // 2 + 1):
        rect(m, w, h, rnd(g.kx * i), rnd(g.ky * i), v)


def shape_diamond_out(m, w, h, p, v):
    g = Shape(w, h)
    for i in range(muldiv(p, g.longest, 100) + 1):
        diamond(m, w, h, rnd(g.kx * i), rnd(g.ky * i), v)


def shape_circle_out(m, w, h, p, v):
    g = Shape(w, h)
    for r in range(muldiv(rnd(g.diag), p, 100) // 2 + 1):
        mask_circle(m, w, h, g.cx, g.cy, r, v)


def shape_circle_in(m, w, h, p, v):
    g = Shape(w, h)
    dr = rnd(g.diag)
    n = muldiv(dr, p, 100) // 2
    for r in range(dr // 2 - n, dr // 2 + 1):
        mask_circle(m, w, h, g.cx, g.cy, r, v)


def shape_circle_corner(m, w, h, p, v):
    for r in range(muldiv(rnd(Shape(w, h).diag), p, 100) + 1):
        mask_circle(m, w, h, 0, h - 1, r, v)


def shape_rotate(m, w, h, p, v):
    b = muldiv(w + h, p, 100)
    for i in range(b + 1):
        if i < h:
            mask_line(m, w, h, 0, h - 1, w - 1, h - i, v)
        else:
            mask_line(m, w, h, 0, h - 1, w + i - b, 0, v)


# The travelling bands of the "Smooth" style: (m, w, h, p).


def smooth_diagonal(m, w, h, p):
    g = Shape(w, h)
    n = muldiv(p, rnd(g.diag * 2.5), 100)
    for i in range(n + 1):
        mask_line(m, w, h, 0, rnd(g.ky * i), rnd(g.kx * i), 0, ramp(p, i, n))


def smooth_down(m, w, h, p):
    n = muldiv(rnd(h * 1.5), p, 100)
    for i in range(n + 1):
        rows(m, w, h, (i,), ramp(p, i, n))


def smooth_in(m, w, h, p):
    n = muldiv(rnd(h * 0.8), p, 100)
    for i in range(n + 1):
        if i > h // 2:
            break
        rows(m, w, h, (h - 1 - i, i), ramp(p, i, n))


def smooth_out(m, w, h, p):
    n = muldiv(rnd(h * 0.8), p, 100)
    mid = h // 2
    for i in range(n + 1):
        if i > mid:
            break
        rows(m, w, h, (mid - i, mid + i), ramp(p, i, n))


def smooth_cross_out(m, w, h, p):
    g = Shape(w, h)
    n = muldiv(p, rnd(g.longest * 2.5), 100) // 2
    for i in range(n + 1):
        plus(m, w, h, rnd(g.kx * i), rnd(g.ky * i), ramp(p, i, n))


def smooth_rect_out(m, w, h, p):
    g = Shape(w, h)
    n = muldiv(p, rnd(g.longest * 1.6), 100) // 2
    for i in range(n + 1):
        rect(m, w, h, rnd(g.kx * i), rnd(g.ky * i), ramp(p, i, n))


def smooth_diagonal_band(m, w, h, p, outward):
    b = muldiv(rnd(Shape(w, h).diag), p, 100)
    s = 2 * p / b if b != 0 else 2 * p
    ax = ay = 0.0
    for i in range(2 * b + 1):
        v = max(0, muldiv(rnd(2 * p - s * i / 2), 255, 100))
        if p == 100 or v > 255:
            v = 255
        if i < max(w, h):
            a, g = rnd(ay), rnd(ax)
            if outward:
                mask_line(m, w, h, 0, h - 1 - a, w - g, 0, v)
                mask_line(m, w, h, g, h - 1, w - 1, a, v)
            else:
                mask_line(m, w, h, 0, h - 1 - a, g, h - 1, v)
                mask_line(m, w, h, w - g, 0, w - 1, a, v)
        ax += w / h if w < h else 1
        ay += 1 if w < h else h / w


def smooth_circle_out(m, w, h, p):
    g = Shape(w, h)
    n = muldiv(rnd(g.diag * 0.9), p, 100)
    for r in range(n + 1):
        mask_circle(m, w, h, g.cx, g.cy, r, ramp(p, r, n))


def smooth_circle_corner(m, w, h, p):
    n = muldiv(rnd(Shape(w, h).diag * 1.5), p, 100)
    for r in range(n + 1):
        mask_circle(m, w, h, 0, h - 1, r, ramp(p, r, n))


def smooth_diamond_out(m, w, h, p):
    g = Shape(w, h)
    n = muldiv(p, rnd(g.longest * 2.5), 100) // 2
    for i in range(n + 1):
        diamond(m, w, h, rnd(g.kx * i), rnd(g.ky * i), ramp(p, i, n))


def smooth_rotate(m, w, h, p):
    a = muldiv(2 * w + 2 * h, p, 100)
    for i in range(a + 1):
        v = ramp(p, i, a)
        if i < h:
            mask_line(m, w, h, 0, h - 1, w - 1, h - i, v)
        else:
            mask_line(m, w, h, 0, h - 1, w + h - i, 0, v)


# Members built from the pieces above.


def member(draw, always=False):
    def proc(m, w, h, p):
        if p != 0 or always:
            draw(m, w, h, p)
    return proc


def slide(shape, always=False):
    return member(lambda m, w, h, p: shape(m, w, h, p, 255), always)


def fade(shape, always=False):
    return member(lambda m, w, h, p: shape(m, w, h, p, fade_value(p)), always)


def slide_in(shape):
    def draw(m, w, h, p):
        if 100 - p != 0:
            shape(m, w, h, 100 - p, 255)
        flip(m, 255)
    return member(draw)


def fade_in(shape):
    def draw(m, w, h, p):
        if 100 - p != 0:
            shape(m, w, h, 100 - p, fade_value(100 - p))
        flip(m, fade_value(p))
    return member(draw)


def smooth_in_of(band):
    def draw(m, w, h, p):
        if 100 - p != 0:
            band(m, w, h, 100 - p)
        invert(m)
    return member(draw)


def fx_fade(m, w, h, p):
    if p == 0:
        return
    v = rnd(p / 100 * 255)
    for i in range(w * h):
        m[i] = v


def dissolve_cells(w, h, k):
    """The k distinct cells of a dissolve, drawn from a generator started at w * h."""
    gen = Generator(w * h)
    chosen = [0] * (w * h)
    for _ in range(k):
        while True:
            c = gen.random(w * h)
            if chosen[c] == 0:
                break
        chosen[c] = 255
    return chosen


def fx_pixel(m, w, h, p):
    if p == 0:
        return
    for i, c in enumerate(dissolve_cells(w, h, rnd(w * h * (p / 100)))):
        if c:
            m[i] = 255


def fx_pixel_fade(m, w, h, p):
    if p == 0:
        return
    v = rnd(p / 100 * 255)
    for i, c in enumerate(dissolve_cells(w, h, rnd(w * h * p / 100))):
        if c:
            m[i] = v


def fx_pixel_line(m, w, h, p):
    if p == 0:
        return
    chosen = dissolve_cells(w, h, rnd(w * h * p / 100))
    t = w * 0.1 / p
    for i in range(rnd(p / 100 * (2 * w - 1)) + 1):
        if i >= w:
            break
        u = max(0, rnd(2 * p - t * i))
        v = min(255, rnd(u / 100 * 255))
        for y in range(h):
            if chosen[y * w + i]:
                m[y * w + i] = v


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def fx_stream(m, w, h, p):
    # Draws at 0 too.
    gen = Generator(w * h)
    start = [0] * w
    bottom = [0] * w
    for j in range(w):
        start[j] = -gen.random(80)
        bottom[j] = h - 1
    for q in range(1, 9):
        for j in range(q, w - q):
            start[j] = trunc_div(2 * start[j] + start[j - 1] + start[j + 1], 4)
    for _ in range(muldiv(h + 79, p, 100) + 1):
        for j in range(w):
            if bottom[j] < start[j]:
                start[j] = 0
                bottom[j] -= 1
            else:
                if start[j] >= 0:
                    m[start[j] * w + j] = 255
                start[j] += 1


def fx_plasma(m, w, h, p):
    if p == 0:
        return
    sin_tab = [(math.trunc(math.sin(2 * math.pi * i / 512) * 256) + 256) & 511 for i in range(512)]
    cos_tab = [(math.trunc(math.cos(2 * math.pi * i / 512) * 256) + 256) & 511 for i in range(512)]
    control = [255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255]
    step = (12 << 16) // 511
    pal = [0] * 512
    pos = 0
    a1 = 0
    for i in range(511):
        k = pos >> 16
        a0 = control[k]
        a1 = control[k + 1] if k < 12 else control[k]
        f = pos & 0xFFFF
        wt = 65536 - f
        if wt < step - wt:
            pal[i] = a1
        elif f < step - f:
            pal[i] = a0
        else:
            pal[i] = (a0 * wt + a1 * f) >> 16
        pos += step
    pal[511] = a1
    top = muldiv(2 * p, 255, 100)
    for y in range(h):
        s, c = sin_tab[y & 511], cos_tab[y & 511]
        for x in range(w):
            v = top - pal[(sin_tab[(x + s) & 511] + c) & 511]
            m[y * w + x] = min(255, max(0, v))


MASK_EFFECTS = {
    "SmoothDiagonal": member(smooth_diagonal),
    "SmoothDiagonalIn": member(lambda m, w, h, p: smooth_diagonal_band(m, w, h, p, False)),
    "SmoothDiagonalOut": member(lambda m, w, h, p: smooth_diagonal_band(m, w, h, p, True)),
    "SmoothDown": member(smooth_down),
    "SmoothIn": member(smooth_in),
    "SmoothOut": member(smooth_out),
    "SmoothCrossOut": member(smooth_cross_out),
    "SmoothCrossIn": smooth_in_of(smooth_cross_out),
    "SmoothRectIn": smooth_in_of(smooth_rect_out),
    "SmoothRectOut": member(smooth_rect_out),
    "SlideDiagonal": slide(shape_diagonal),
    "SlideDiagonalIn": slide(shape_diagonal_in),
    "SlideDiagonalOut": slide(shape_diagonal_out),
    "SlideDown": slide(shape_down),
    "SlideIn": slide(shape_in),
    "SlideOut": slide(shape_out),
    "SlideCrossOut": slide(shape_cross_out),
    "SlideCrossIn": slide_in(shape_cross_out),
    "SlideRectOut": slide(shape_rect_out),
    "SlideRectIn": slide_in(shape_rect_out),
    "Fade": fx_fade,
    "FadeDiagonal": fade(shape_diagonal),
    "FadeDiagonalIn": fade(shape_diagonal_in),
    "FadeDiagonalOut": fade(shape_diagonal_out),
    "FadeDown": fade(shape_down),
    "FadeIn": fade(shape_in),
    "FadeOut": fade(shape_out),
    "FadeCrossOut": fade(shape_cross_out),
    "FadeCrossIn": fade_in(shape_cross_out),
    "FadeRectOut": fade(shape_rect_out),
    "FadeRectIn": fade_in(shape_rect_out),
    "Pixel": fx_pixel,
    "Pixel fade": fx_pixel_fade,
    "Pixel line": fx_pixel_line,
    "CircleSlideOut": slide(shape_circle_out, always=True),
    "CircleFadeOut": fade(shape_circle_out, always=True),
    "CircleSmoothOut": member(smooth_circle_out),
    "CircleSlideIn": slide(shape_circle_in, always=True),
    "CircleFadeIn": fade(shape_circle_in, always=True),
    "CircleSmoothIn": smooth_in_of(smooth_circle_out),
    "CircleSlide": slide(shape_circle_corner, always=True),
    "CircleFade": fade(shape_circle_corner, always=True),
    "CircleSmooth": member(smooth_circle_corner),
    "DiamondSlideIn": slide_in(shape_diamond_out),
    "DiamondFadeIn": fade_in(shape_diamond_out),
    "DiamondSmoothIn": smooth_in_of(smooth_diamond_out),
    "DiamondSlideOut": slide(shape_diamond_out),
    "DiamondFadeOut": fade(shape_diamond_out),
    "DiamondSmoothOut": member(smooth_diamond_out),
    "RotateSlide": slide(shape_rotate),
    "RotateFade": fade(shape_rotate),
    "RotateSmooth": member(smooth_rotate),
    "Stream": fx_stream,
    "Plasma": fx_plasma,
}
MASK_EFFECTS = {"[ FADE ] - " + name: proc for name, proc in MASK_EFFECTS.items()}


def scale_mask_to_alpha(dst, dx, dy, dw, dh, sx, sy, sw, sh, mask):
    bw, bh = dst.w, dst.h
    if min(sx + sw, bw) <= max(sx, 0) or min(sy + sh, bh) <= max(sy, 0):
        return
    if dw <= 0 or dh <= 0:
        return
    left, top = max(dx, 0), max(dy, 0)
    right, bottom = min(dx + dw, bw), min(dy + dh, bh)
    if right <= left or bottom <= top:
        return
    start_x = muldiv((left - dx) * sw, 65535, dw)
    start_y = muldiv((top - dy) * sh, 65535, dh)
    step_x = (sw * 65536) // dw
    step_y = (sh * 65536) // dh
    v = start_y
    for y in range(top, bottom):
        row = ((v >> 16) + sy) * sw
        u = start_x
        for x in range(left, right):
            i = y * bw + x
            dst.px[i] = (dst.px[i] & 0xFFFFFF) | (mask[row + (u >> 16) + sx] << 24)
            u += step_x
        v += step_y


def grid_size(work, res, tiles):
    return work.w // res // tiles + 1, work.h // res // tiles + 1


def compose_mask(work, dst, proc, p, res, tiles, rot):
    w, h = grid_size(work, res, tiles)
    if proc is None:
        mask = bitmap_mask(w, h, p, rot)
    elif rot == 0:
        mask = [0] * (w * h)
        proc(mask, w, h, p)
    else:
        m2 = [0] * (w * h)
        if rot in (90, 270):
            proc(m2, h, w, p)
        else:
            proc(m2, w, h, p)
        mask = [0] * (w * h)
        for x in range(w):
            for y in range(h):
                if rot == 90:
                    mask[(h - 1 - y) * w + x] = m2[x * h + y]
                elif rot == 180:
                    mask[(h - 1 - y) * w + (w - 1 - x)] = m2[y * w + x]
                else:
                    mask[y * w + (w - 1 - x)] = m2[x * h + y]
    scale_tiles(dst, w, h, res, tiles, mask)
    dst.clear_key_alpha()
    dst.alpha_blend = True
    dst.draw(work, 0, 0)


def scale_tiles(dst, w, h, res, tiles, mask):
    for tx in range(tiles):
        for ty in range(tiles):
            scale_mask_to_alpha(dst, tx * w * res, ty * h * res, w * res, h * res, 0, 0, w, h, mask)


# The bitmap-driven transition. The map is given at exactly the size of the picture it is
# stretched to (the grid, turned for the quarter turns), so that any stretch copies it.

BITMAP_LABEL = "[ BITMAP ] - Bitmap Animation"


def map_size(w, h, rot):
    return (h, w) if rot in (90, 270) else (w, h)


def transition_map(bw, bh):
    """Grey noise: the blue byte of pixel k is the map value of linear cell k."""
    rng = random.Random(bw * 1000 + bh)
    return Surface(bw, bh, [OPAQUE | rng.randrange(256) * 0x010101 for _ in range(bw * bh)])


def bitmap_mask(w, h, p, rot):
    m2 = [c & 255 for c in transition_map(*map_size(w, h, rot)).px]
    shift = muldiv(510, p, 100) - 255
    mask = [0] * (w * h)
    for y in range(h):
        for x in range(w):
            if rot == 90:
                v = m2[x * h + y]
            elif rot == 180:
                v = m2[(h - 1 - y) * w + (w - 1 - x)]
            elif rot == 270:
                v = m2[x * h + (h - 1 - y)]
            else:
                v = m2[y * w + x]
            mask[y * w + x] = min(255, max(0, v + shift))
    return mask


# ---------------------------------------------------------------------------------------------
# Cell effects: (cells, w, h, p), cells a list of [alpha, x, y] all zero


def fx_interlace(cells, w, h, p):
    if p == 0:
        return
    off = muldiv(100 - p, w, 100)
    for j in range(h):
        for i in range(w):
            cells[j * w + i] = [255, i - off if j % 2 == 1 else i + off, j]


def fx_corner(cells, w, h, p):
    if p == 0:
        return
    c, d = muldiv(w - 1, p, 100), muldiv(h - 1, p, 100)
    for i in range(c + 1):
        for j in range(d + 1):
            x, y = w - 1 - c + i, h - 1 - d + j
            if 0 <= i < w and 0 <= j < h and 0 <= x < w and 0 <= y < h:
                cells[j * w + i] = [255, x, y]


CELL_EFFECTS = {"[ SLIDE ] - Interlace": fx_interlace, "[ SLIDE ] - Corner": fx_corner}


def compose_cells(work, dst, proc, p, res, tiles, rot):
    w = work.w // res // tiles + 1
    h = work.h // res // tiles + 1
    cells = [[0, 0, 0] for _ in range(w * h)]
    if rot in (90, 270):
        proc(cells, h, w, p)
    else:
        proc(cells, w, h, p)
    tw, th = work.w // tiles + 1, work.h // tiles + 1
    for tx in range(tiles):
        for ty in range(tiles):
            for cx in range(w):
                for cy in range(h):
                    if rot == 0:
                        a, x0, y0 = cells[cy * w + cx]
                        fx, fy = x0, y0
                    elif rot == 90:
                        a, x0, y0 = cells[(w - 1 - cx) * h + cy]
                        fx, fy = w - 1 - y0, x0
                    elif rot == 180:
                        a, x0, y0 = cells[(h - 1 - cy) * w + (w - 1 - cx)]
                        fx, fy = w - 1 - x0, h - 1 - y0
                    else:
                        a, x0, y0 = cells[cx * h + (h - 1 - cy)]
                        fx, fy = y0, h - 1 - x0
                    for ox in range(res + 1):
                        for oy in range(res + 1):
                            x = tx * tw + cx * res + ox
                            y = ty * th + cy * res + oy
                            sx = tx * tw + fx * res + ox
                            sy = ty * th + fy * res + oy
                            if not (x < dst.w and y < dst.h):
                                continue
                            if not (0 <= sx < dst.w and 0 <= sy < dst.h):
                                continue
                            if not (tx * tw <= sx <= (tx + 1) * tw and ty * th <= sy <= (ty + 1) * th):
                                continue
                            d = dst.px[sy * dst.w + sx]
                            if d >> 24 == 0:
                                continue
                            if a == 255:
                                work.px[y * work.w + x] = d
                            else:
                                d = (d & 0xFFFFFF) | (a << 24)
                                dst.px[sy * dst.w + sx] = d
                                work.px[y * work.w + x] = merge_pixel(d, work.px[y * work.w + x])


# ---------------------------------------------------------------------------------------------
# Direct effects: (work, dst, rotation, p)


def travel(rot, wd, ht, p):
    return muldiv(ht if rot in (90, 270) else wd, p, 100)


def incoming(rot, wd, ht, a):
    return {0: (a - wd, 0), 90: (0, ht - a), 180: (wd - a, 0), 270: (0, a - ht)}[rot]


def fx_slide(work, dst, rot, p):
    a = travel(rot, work.w, work.h, p)
    dst.alpha_blend = True
    dst.draw(work, *incoming(rot, work.w, work.h, a))


def fx_push(work, dst, rot, p):
    a = travel(rot, work.w, work.h, p)
    if rot == 90:
        work.draw(work, 0, -a)
    elif rot == 180:
        work.draw(work, -a, 0)
    else:
        c = work.copy()
        c.draw(work, *((0, a) if rot == 270 else (a, 0)))
    dst.alpha_blend = True
    dst.draw(work, *incoming(rot, work.w, work.h, a))


def fx_slide_back(work, dst, rot, p):
    a = travel(rot, work.w, work.h, p)
    c = dst.copy()
    dst.alpha_blend = True
    work.draw(c, *{0: (-a, 0), 90: (0, -a), 180: (a, 0), 270: (0, a)}[rot])
    c.draw(work, 0, 0)


def stack_blur(s, r):
    """The triangular filter of the stack blur, as direct sums; every alpha becomes 255."""
    if r < 1:
        return
    w, h, div = s.w, s.h, (r + 1) * (r + 1)
    planes = []
    for sh in (16, 8, 0):
        plane = [0] * (w * h)
        for y in range(h):
            for x in range(w):
                acc = 0
                for k in range(-r, r + 1):
                    acc += (r + 1 - abs(k)) * ((s.px[y * w + min(max(x + k, 0), w - 1)] >> sh) & 255)
                plane[y * w + x] = acc // div
        out = [0] * (w * h)
        for x in range(w):
            for y in range(h):
                acc = 0
                for k in range(-r, r + 1):
                    acc += (r + 1 - abs(k)) * plane[min(max(y + k, 0), h - 1) * w + x]
                out[y * w + x] = acc // div
        planes.append(out)
    s.px = [OPAQUE | (rr << 16) | (gg << 8) | bb for rr, gg, bb in zip(*planes)]


def fx_blur(work, dst, rot, p):
    if p == 0:
        return
    work.w, work.h, work.px = dst.w, dst.h, list(dst.px)
    work.alpha_blend, work.transparent = dst.alpha_blend, dst.transparent
    stack_blur(work, (100 - p) // 10)


MANUAL_EFFECTS = {
    "[ MANUAL ] - Slide": fx_slide,
    "[ MANUAL ] - Push": fx_push,
    "[ MANUAL ] - SlideBack": fx_slide_back,
    "[ MANUAL ] - Blur": fx_blur,
}


def expected_frame(src, dst, label, p, res, tiles, rot):
    src, dst = src.copy(), dst.copy()
    work = Surface(src.w, src.h)
    src.draw(work, 0, 0)
    if label == BITMAP_LABEL:
        compose_mask(work, dst, None, p, res, tiles, rot)
    elif label in MASK_EFFECTS:
        compose_mask(work, dst, MASK_EFFECTS[label], p, res, tiles, rot)
    elif label in CELL_EFFECTS:
        compose_cells(work, dst, CELL_EFFECTS[label], p, res, tiles, rot)
    else:
        dst.clear_key_alpha()
        MANUAL_EFFECTS[label](work, dst, rot, p)
    return work


# ---------------------------------------------------------------------------------------------
# Files


def noise(w, h, seed):
    """Opaque noise with every 7th pixel (from a seed-dependent start) of the key colour."""
    rng = random.Random(seed)
    px = [OPAQUE | rng.getrandbits(24) for _ in range(w * h)]
    for i in range(seed % 7, len(px), 7):
        px[i] = OPAQUE | KEY
    return Surface(w, h, px)


def write_bmp(path, s):
    stride = (s.w * 3 + 3) & ~3
    rows = []
    for y in reversed(range(s.h)):
        row = bytearray()
        for x in range(s.w):
            p = s.px[y * s.w + x]
            row += bytes((p & 255, (p >> 8) & 255, (p >> 16) & 255))
        rows.append(bytes(row) + bytes(stride - len(row)))
    data = b"".join(rows)
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, s.w, s.h, 1, 24, 0, len(data), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)


def read_png_rgb(path):
    """(width, height, [0xRRGGBB...]) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(path + ": unexpected PNG format")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    out = []
    for y in range(h):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        out += [(line[x * bpp] << 16) | (line[x * bpp + 1] << 8) | line[x * bpp + 2] for x in range(w)]
        prev = line
    return w, h, out


# ---------------------------------------------------------------------------------------------


# Picture sizes, each with its pairs of resolution and tile count, how many of them each effect
# is run with under each rotation, and the percents. Pairs and percents move on from case to
# case, so that every effect meets all of them.
PLANS = [
    ((37, 23), [(1, 1), (3, 1), (5, 1), (1, 3), (3, 3), (5, 3)], 3, [0, 23, 50, 77, 100, 64, 9]),
    ((23, 37), [(1, 1), (10, 1), (2, 5)], 1, [10, 45, 90, 36, 71]),
]
ROTATIONS = [0, 90, 180, 270]


def cases():
    labels = list(MASK_EFFECTS) + list(CELL_EFFECTS) + list(MANUAL_EFFECTS) + [BITMAP_LABEL]
    for size, pairs, per_rotation, percents in PLANS:
        k = 0
        for label in labels:
            for rot in ROTATIONS:
                for _ in range(per_rotation):
                    res, tiles = pairs[k % len(pairs)]
                    yield size, label, percents[k % len(percents)], res, tiles, rot
                    k += 1


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    tool = sys.argv[1]
    every = int(sys.argv[2]) if len(sys.argv) == 3 else 1
    with tempfile.TemporaryDirectory() as tmp:
        pictures = {}
        for (w, h), _, _, _ in PLANS:
            src, dst = noise(w, h, 11), noise(w, h, 12)
            paths = [os.path.join(tmp, "%s%dx%d.bmp" % (n, w, h)) for n in "ab"]
            write_bmp(paths[0], src)
            write_bmp(paths[1], dst)
            pictures[(w, h)] = (src, dst, paths)
        all_cases = list(cases())[::max(1, every)]

        def check(index_case):
            index, (size, label, p, res, tiles, rot) = index_case
            src, dst, (a_path, b_path) = pictures[size]
            out = os.path.join(tmp, "f%d.png" % index)
            args = [tool, "--effect", label, "--from", a_path, "--to", b_path, "--percent", str(p),
                    "--resolution", str(res), "--tiles", str(tiles), "--rotation", str(rot), "-o", out]
            if label == BITMAP_LABEL:
                bw, bh = map_size(*grid_size(src, res, tiles), rot)
                map_path = os.path.join(tmp, "map%d.bmp" % index)
                write_bmp(map_path, transition_map(bw, bh))
                args += ["--map", map_path]
            run = subprocess.run(args, capture_output=True, text=True)
            what = "%s at %d%%, %d x %d, resolution %d, tiles %d, rotation %d" % (
                label, p, size[0], size[1], res, tiles, rot)
            if run.returncode != 0:
                return "%s: exit %d: %s" % (what, run.returncode, run.stderr.strip())
            w, h, got = read_png_rgb(out)
            os.remove(out)
            want = [c & 0xFFFFFF for c in expected_frame(src, dst, label, p, res, tiles, rot).px]
            if (w, h) != size:
                return "%s: frame is %d x %d" % (what, w, h)
            bad = [i for i in range(len(want)) if want[i] != got[i]]
            if not bad:
                return None
            shown = ", ".join("(%d, %d) want %06X got %06X" % (i % w, i // w, want[i], got[i]) for i in bad[:4])
            return "%s: %d pixels differ: %s" % (what, len(bad), shown)

        with ThreadPoolExecutor(max_workers=2) as pool:
            failures = [f for f in pool.map(check, enumerate(all_cases)) if f]
    for f in failures:
        print("MISMATCH:", f)
    print("%d of %d frames match the independent computation" % (len(all_cases) - len(failures), len(all_cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
