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
