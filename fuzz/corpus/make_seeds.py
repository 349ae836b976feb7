#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the cases of the test
suite, in the byte layout of fuzz/support/decode.h. Run from anywhere:
    python3 fuzz/corpus/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def real(v):
    """A double, as its raw bits."""
    return b"\x40" + struct.pack("<d", v)


def real32(v):
    """A single-precision value, as its raw bits."""
    return b"\x40" + struct.pack("<f", v)


def count(n):
    if n == -2**31:
        return b"\xf0"
    if 0 <= n < 0x80:
        return bytes([n])
    if n > 0:
        return b"\x80" + struct.pack("<H", n)
    return b"\xe0" + struct.pack("<I", -n)


def region(xl, xu, yl, yu):
    return b"".join(real(v) for v in (xl, xu, yl, yu))


def stream(seed, draws=()):
    """The host stream: a seed, then draws u as round(u * 2^32)."""
    out = struct.pack("<I", seed & 0xFFFFFFFF)
    for u in draws:
        out += struct.pack("<I", min(int(round(u * 2**32)), 0xFFFFFFFD))
    return out


def reals(vs):
    return b"".join(real(v) for v in vs)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def strauss(n, c, r, longrun, xs=(), ys=(), oversized=False):
    """hximpat's arguments, then the starting pattern given in full."""
    out = (b"\xff" if oversized else b"\x00") + u32(longrun)
    out += u32(n - (2**31 // (40 if longrun > 0 else 4) + 1)) if oversized else count(n)
    out += real(c) + real(r) + bytes([len(xs)]) + reals(xs) + reals(ys)
    return out


def polygon(px, py, xs, ys, shift=0):
    return real(px) + real(py) + count(len(xs)) + bytes([len(xs)]) + reals(xs) + reals(ys) \
        + struct.pack("<H", shift)


SQUARE = ([0, 1, 1, 0], [0, 0, 1, 1])
TRIANGLE = ([0, 4, 2], [0, 0, 4])
DIAMOND = ([0, 1, 0, -1], [-1, 0, 1, 0])
U_SHAPE = ([0, 3, 3, 2, 2, 1, 1, 0], [0, 0, 3, 3, 1, 1, 3, 3])
QUAD = ([0, 4, 4, 3], [0, -2, 2, 1])


NAN = float("nan")
INF = float("inf")
UNIT = (0, 1, 0, 1)

SEEDS = {
    "hxrect": {
        "plain_then_equal_x": region(0, 1, 0, 2) + region(1, 1, 0, 2),
        "equal_y_then_reversed": region(0, 1, 3, 3) + region(2, 1, 5, 4),
        "signed_zeros_then_nan": region(-0.0, 0.0, 0, 1) + region(NAN, 1, 0, 1),
        "infinite_then_negative": region(INF, INF, 0, 1) + region(-3, -1, -9, -2),
    },
    "hxpdata": {
        "worked_example": region(10, 20, -1, 1) + count(3)
        + stream(0, [0, 0.5, 0.25, 0.999, 0.75, 0.1]),
        "no_points": region(0, 1, 0, 1) + count(0) + stream(0),
        "negative_count": region(0, 1, 0, 1) + count(-2**31) + stream(0),
        "reversed": region(2, 1, 5, 4) + count(3) + stream(0, [0, 0, 0.5, 0.5, 0.999, 0.999]),
        "no_region": region(0, 0, 0, 0) + count(5) + stream(0, [0.5] * 10),
        "seeded_stream": region(0, 1, 0, 1) + count(8) + stream(1),
    },
    "hximmat": {
        "rejects_then_accepts": region(0, 8, 0, 8) + count(3) + real(2)
        + stream(0, [0.25, 0.25, 0.3, 0.3, 0.75, 0.75, 0.5, 0.25, 0.5, 0.6]),
        "no_points": region(0, 8, 0, 8) + count(0) + real(1) + stream(0),
        "no_radius": region(-3, 7.5, 2, 2.25) + count(40) + real(0) + stream(11),
        "negative_radius": region(0, 1, 0, 1) + count(20) + real(-0.1) + stream(5),
        "no_region": region(0, 0, 0, 1) + count(3) + real(0.1) + stream(0, [0.5] * 6),
    },
    "hximpat": {
        "short_run": region(0, 8, 0, 8) + strauss(3, 0.5, 2, 0, [1, 4, 7], [1, 4, 7])
        + stream(0, [0.5, 0.5, 0.5, 0.9, 0.1, 0.1, 0.2]),
        "uniform_branch": region(0, 8, 0, 8) + strauss(4, 1.0, 2, 1) + stream(3),
        "hard_core": region(0, 1, 0, 1) + strauss(20, 0.0, 0.1, 1) + stream(2),
        "one_point": region(0, 8, 0, 8) + strauss(1, 0.3, 1, 0, [2], [2]) + stream(0, [0.5] * 16),
        "long_run": region(-1, 3, 10, 10.5) + strauss(12, 0.2, 0.3, 1) + stream(8),
        "step_count_too_large": region(0, 1, 0, 1) + strauss(2**31 // 40 + 1, 0.5, 0.1, 1, oversized=True)
        + stream(0),
        "no_region": region(1, 1, 0, 2) + strauss(3, 0.5, 0.1, 0, [0.1, 0.2, 0.3], [0.1, 0.2, 0.3])
        + stream(0),
    },
    "W_point_in_polygon": {
        "square_inside": polygon(0.5, 0.5, *SQUARE),
        "square_left_side": polygon(0, 0.5, *SQUARE, shift=1),
        "square_right_side": polygon(1, 0.25, *SQUARE),
        "square_wound_twice": polygon(0.5, 0.5, SQUARE[0] * 2, SQUARE[1] * 2),
        "triangle_right_side": polygon(3.5, 1, *TRIANGLE),
        "triangle_outside": polygon(0.5, 3, *TRIANGLE, shift=2),
        "diamond_vertex_level": polygon(0.5, 0, *DIAMOND),
        "u_shape_notch": polygon(1.5, 2, *U_SHAPE, shift=3),
        "u_shape_wall": polygon(1, 2, *U_SHAPE),
        "quadrilateral_xmin": polygon(0, 0.5, *QUAD),
        "segment": polygon(0.5, 0.2, [0, 1], [0, 1]),
        "one_vertex": polygon(0, 0, [0], [0]),
        "nan_point": polygon(NAN, 0.5, *SQUARE),
    },
}


def main():
    for target, seeds in SEEDS.items():
        folder = os.path.join(HERE, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
