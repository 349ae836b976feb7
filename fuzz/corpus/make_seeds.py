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


def khat(n_pts, nbins, rmax, xs=None, ys=None):
    xs = xs if xs is not None else []
    ys = ys if ys is not None else []
    return count(n_pts) + count(nbins) + real(rmax) + bytes([len(xs)]) + reals(xs) + reals(ys)


def plike(xs, ys, c, r, ng, target=0.0, n=None):
    n = len(xs) if n is None else n
    t = b"\x00" if target == 0.0 else b"\x80" + real(target)
    return count(n) + count(ng) + real(c) + real(r) + t + bytes([len(xs)]) + reals(xs) + reals(ys)


def cluster(state, n, mean, radius, bounds):
    return u32(state) + count(n) + real32(mean) + real32(radius) + reals(bounds)


def workspace(mode=0, short_by=None, ifill=0, dfill=0.0):
    """A grid workspace: mode < 0xa0 adds mode % 4 ints and mode / 4 % 4
    doubles to the sizes asked for; otherwise bit 0x20 shortens iwork, bit
    0x40 (or neither) dwork, by 1 or, with bit 0x10, by 1 + short_by."""
    out = bytes([mode])
    if mode >= 0xa0 and mode & 0x10:
        out += struct.pack("<H", short_by)
    return out + u32(ifill) + real(dfill)


def simd(plain, grid):
    """Vector targets of the plain and the grid call: 0 scalar, 1 sse2,
    2 avx2, 3 HXPP_SIMD unset."""
    return bytes([plain | grid << 2])


def pattern(xs, ys):
    return bytes([len(xs)]) + reals(xs) + reals(ys)


def sizing(n):
    return count(n) if 0 <= n < 0x80 else b"\x80" + u32(n)


def khat_grid(n_pts, nbins, rmax, xs=(), ys=(), vec=simd(3, 3), ws=workspace()):
    return count(n_pts) + count(nbins) + real(rmax) + vec + ws + pattern(xs, ys)


def plike_grid(xs, ys, c, r, ng, n=None, vec=simd(3, 3), ws=workspace()):
    n = len(xs) if n is None else n
    return count(n) + count(ng) + real(c) + real(r) + b"\x00" + vec + ws + pattern(xs, ys)


def inhibition_grid(n, r, vec=simd(3, 3), ws=workspace()):
    return count(n) + real(r) + vec + ws


def strauss_grid(n, c, r, longrun, xs=(), ys=(), vec=simd(3, 3), ws=workspace()):
    return b"\x00" + u32(longrun) + count(n) + real(c) + real(r) + vec + ws + pattern(xs, ys)


def strauss_grid_oversized(n, longrun, liwork, ldwork):
    low = 2**31 // (40 if longrun > 0 else 4)
    return b"\xff" + u32(longrun) + u32(n - low) + real(0.5) + real(0.1) + simd(3, 3) \
        + bytes([liwork, ldwork]) + u32(0) + real(0.0)


def simd_polygon(choice, px, py, xs, ys, name=None):
    out = bytes([choice])
    if choice >= 0x80:
        out += bytes([len(name)]) + bytes(ord(ch) - 1 for ch in name)
    return out + real(px) + real(py) + count(len(xs)) + pattern(xs, ys)


SQUARE = ([0, 1, 1, 0], [0, 0, 1, 1])
TRIANGLE = ([0, 4, 2], [0, 0, 4])
DIAMOND = ([0, 1, 0, -1], [-1, 0, 1, 0])
U_SHAPE = ([0, 3, 3, 2, 2, 1, 1, 0], [0, 0, 3, 3, 1, 1, 3, 3])
QUAD = ([0, 4, 4, 3], [0, -2, 2, 1])


NAN = float("nan")
INF = float("inf")
UNIT = (0, 1, 0, 1)

# ---- Windows (fuzz/support/window.h) ----------------------------------------

def win_rect(xl, xu, yl, yu):
    return b"\x00" + reals((xl, xu, yl, yu))


def win_l(x0, y0, s):
    return b"\x01" + reals((x0, y0, s))


def win_holed(x0, y0, s, hx, hy, hs):
    return b"\x02" + reals((x0, y0, s, hx, hy, hs))


def win_rings(rings, last=0):
    """Rings given vertex by vertex: [(xs, ys), ...]."""
    out = b"\x03" + count(len(rings))
    for xs, ys in rings:
        out += count(len(xs)) + b"\xc0" + real(0) + real(0)
        for x, y in zip(xs, ys):
            out += real(x) + real(y)
    return out + bytes([last])


def win_star(cx, cy, radii):
    """One star ring about (cx, cy), radius 0.2 + b / 255 per vertex."""
    return b"\x03" + count(1) + count(len(radii)) + b"\x00" + real(cx) + real(cy) + bytes(radii) + b"\x00"


EXACT, SHORT = b"\x00", b"\xe3"
SPREAD = b"\x00"
L_WIN = win_l(0, 0, 1)
HOLED_WIN = win_holed(0, 0, 1, 0.3, 0.4, 0.3)


def win_sim(window, n, r, c, longrun, seed, work=EXACT):
    return window + work + count(n) + real(r) + real(c) + u32(longrun) + SPREAD + stream(seed)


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
    "hxkhat_rect": {
        "one_pair": region(*UNIT) + khat(2, 10, 0.5, [0.4, 0.63], [0.5, 0.5]),
        "coincident_pair": region(*UNIT) + khat(2, 10, 0.5, [0.5, 0.5], [0.5, 0.5]),
        "one_point": region(*UNIT) + khat(1, 10, 0.5, [0.5], [0.5]),
        "limit_past_half_diagonal": region(*UNIT) + khat(2, 10, 2, [0.5, 0.6], [0.5, 0.5]),
        "pair_past_last_bin": region(*UNIT) + khat(2, 10, 2, [0.1, 0.75], [0.5, 0.5]),
        "bins_rounding_down": region(*UNIT) + khat(2, 3, 0.7, [0.2, 0.3], [0.2, 0.3]),
        "no_bins": region(*UNIT) + khat(3, 0, 0.5, [0.1, 0.2, 0.9], [0.1, 0.2, 0.9]),
        "corner_points": region(*UNIT) + khat(3, 5, 0.5, [0, 0, 0.1], [0, 0.1, 0]),
        "many_points": region(0, 2, 0, 1) + khat(200, 20, 0.3),
        "zero_limit": region(*UNIT) + khat(2, 10, 0.0, [0.4, 0.6], [0.5, 0.5]),
        "no_region": region(0, 1, 1, 1) + khat(2, 10, 0.5, [0.4, 0.6], [0.5, 0.5]),
    },
    "hxplike": {
        "worked_example": region(*UNIT) + plike([0.5], [0.5], 0.5, 0.1, 3),
        "plain_mean": region(*UNIT) + plike([0.5, 0.55], [0.5, 0.5], 1.0, 0.2, 5, target=0.25),
        "hard_core": region(*UNIT) + plike([0.2, 0.8], [0.2, 0.8], 0.0, 0.3, 4),
        "two_by_two": region(*UNIT) + plike([0.1, 0.9], [0.1, 0.9], 0.3, 0.2, 2),
        "wide_radius": region(*UNIT) + plike([0.3, 0.7], [0.4, 0.6], 0.5, 0.7, 6),
        "no_points": region(*UNIT) + plike([], [], 0.5, 0.1, 3, target=1.5),
        "one_location": region(*UNIT) + plike([0.5], [0.5], 0.5, 0.1, 1),
        "seeded_pattern": region(0, 10, 0, 5) + plike([], [], 0.4, 0.8, 20, n=100),
        "no_region": region(0, 0, 0, 1) + plike([0.5], [0.5], 0.5, 0.1, 3),
    },
    "ranf_": {
        "from_load": u32(1274) + bytes([3]),
        "check_value_run": u32(1) + bytes([255]),
        "state_zero": u32(0) + bytes([2]),
        "state_modulus": u32(2**31 - 1) + bytes([2]),
        "negative_state": u32(-1) + bytes([2]),
        "near_one": u32(2**31 - 65) + bytes([1]),
    },
    "ipoiss_": {
        "mean_one": u32(1274) + real32(1.0),
        "mean_zero": u32(1274) + real32(0.0),
        "negative_mean": u32(1274) + real32(-1.0),
        "nan_mean": u32(1274) + real32(NAN),
        "underflowing_bound": u32(1274) + real32(200.0),
        "state_zero": u32(0) + real32(5.0),
    },
    "hxclust_": {
        "one_parent": cluster(1274, 1, 5.0, 0.1, UNIT),
        "one_offspring": cluster(1274, 2, 5.0, 0.1, UNIT),
        "zero_radius": cluster(1274, 2, 5.0, 0.0, UNIT),
        "inexact_sides": cluster(1274, 20, 3.0, 0.05, (0.1, 0.7, 0.1, 0.3)),
        "no_points": cluster(1274, 0, 2.0, 0.1, UNIT),
        "mean_far_above_n": cluster(99, 3, 100.0, 0.1, UNIT),
        "many_points": cluster(5, 500, 20.0, 0.05, (0, 2, 0, 1)),
        # From this state the parent draw of the first offspring is 1.0.
        "parent_draw_of_one": cluster(988129753, 2, 1.0, 0.1, UNIT),
        "sides_just_past_float_max": cluster(1274, 5, 2.0, 0.1, (-3.4028235e38, 3.4028235e38, 0, 1)),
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
    "hxgrid_work": {
        "small": sizing(10),
        "no_points": sizing(0),
        "negative": sizing(-2**31),
        "largest_that_fits": sizing((2**31 - 1 - 3) // 3),
        "first_too_large": sizing((2**31 - 1 - 3) // 3 + 1),
    },
    "hxkhat_grid_work": {
        "small": sizing(10),
        "no_points": sizing(0),
        "negative": sizing(-1),
        "largest_that_fits": sizing((2**31 - 1 - 2) // 18),
        "first_too_large": sizing((2**31 - 1 - 2) // 18 + 1),
    },
    "hxkhat_rect_grid": {
        "one_pair": region(*UNIT) + khat_grid(2, 10, 0.5, [0.4, 0.63], [0.5, 0.5]),
        "corner_points": region(*UNIT) + khat_grid(3, 5, 0.5, [0, 0, 0.1], [0, 0.1, 0], simd(0, 2)),
        "many_points_small_rmax": region(0, 2, 0, 1) + khat_grid(250, 20, 0.05, vec=simd(2, 0)),
        "many_points_wide_rmax": region(0, 2, 0, 1) + khat_grid(200, 20, 0.7, vec=simd(1, 2)),
        "larger_workspace": region(*UNIT) + khat_grid(50, 8, 0.1, ws=workspace(0x0f, ifill=-1, dfill=NAN)),
        "short_iwork": region(*UNIT) + khat_grid(50, 8, 0.1, ws=workspace(0xa0)),
        "short_dwork": region(*UNIT) + khat_grid(50, 8, 0.1, ws=workspace(0xd0, 900)),
        "negative_sizes": region(*UNIT) + khat_grid(2, 8, 0.1, [0.1, 0.2], [0.1, 0.2], ws=workspace(0xf0, 65535)),
        "zero_limit_short": region(*UNIT) + khat_grid(2, 10, 0.0, [0.4, 0.6], [0.5, 0.5], ws=workspace(0xa0)),
        "no_region_short": region(0, 1, 1, 1) + khat_grid(2, 10, 0.5, [0.4, 0.6], [0.5, 0.5], ws=workspace(0xe0)),
    },
    "hxplike_grid": {
        "worked_example": region(*UNIT) + plike_grid([0.5], [0.5], 0.5, 0.1, 3),
        "hard_core": region(*UNIT) + plike_grid([0.2, 0.8], [0.2, 0.8], 0.0, 0.3, 4, vec=simd(0, 2)),
        "seeded_small_radius": region(0, 10, 0, 5) + plike_grid([], [], 0.4, 0.2, 20, n=120, vec=simd(2, 1)),
        "wide_radius": region(*UNIT) + plike_grid([0.3, 0.7], [0.4, 0.6], 0.5, 0.7, 6),
        "short_iwork": region(*UNIT) + plike_grid([], [], 0.5, 0.1, 10, n=40, ws=workspace(0xa0)),
        "short_ng_first": region(*UNIT) + plike_grid([0.5], [0.5], 0.5, 0.1, 1, ws=workspace(0xc0)),
        "no_region": region(0, 0, 0, 1) + plike_grid([0.5], [0.5], 0.5, 0.1, 3, ws=workspace(0xe0)),
    },
    "hximmat_grid": {
        "rejects_then_accepts": region(0, 8, 0, 8) + inhibition_grid(3, 2)
        + stream(0, [0.25, 0.25, 0.3, 0.3, 0.75, 0.75, 0.5, 0.25, 0.5, 0.6]),
        "many_small_radius": region(0, 1, 0, 1) + inhibition_grid(400, 0.01, simd(0, 2)) + stream(7),
        "crowded": region(0, 1, 0, 1) + inhibition_grid(150, 0.05, simd(2, 1)) + stream(3),
        "no_radius": region(-3, 7.5, 2, 2.25) + inhibition_grid(40, 0) + stream(11),
        "negative_radius": region(0, 1, 0, 1) + inhibition_grid(20, -0.1) + stream(5),
        "short_dwork": region(0, 1, 0, 1) + inhibition_grid(20, 0.1, ws=workspace(0xc0)) + stream(5),
        "no_region_short": region(0, 0, 0, 1) + inhibition_grid(3, 0.1, ws=workspace(0xe0)) + stream(0),
    },
    "hximpat_grid": {
        "short_run": region(0, 8, 0, 8) + strauss_grid(3, 0.5, 2, 0, [1, 4, 7], [1, 4, 7])
        + stream(0, [0.5, 0.5, 0.5, 0.9, 0.1, 0.1, 0.2]),
        "small_radius": region(0, 1, 0, 1) + strauss_grid(32, 0.3, 0.05, 1, vec=simd(0, 2)) + stream(4),
        "hard_core": region(0, 1, 0, 1) + strauss_grid(20, 0.0, 0.1, 1, vec=simd(2, 0)) + stream(2),
        "uniform_branch": region(0, 8, 0, 8) + strauss_grid(4, 1.0, 2, 1) + stream(3),
        "uniform_branch_short": region(0, 8, 0, 8) + strauss_grid(4, 1.0, 2, 1, ws=workspace(0xa0)) + stream(3),
        "short_dwork": region(0, 1, 0, 1) + strauss_grid(10, 0.5, 0.1, 0, ws=workspace(0xc0)) + stream(1),
        "step_count_too_large": region(0, 1, 0, 1) + strauss_grid_oversized(2**31 // 40 + 1, 1, 3, 2) + stream(0),
        "count_too_large_for_grid": region(0, 1, 0, 1) + strauss_grid_oversized(2**31 - 1, 0, 3, 2) + stream(0),
        "no_region": region(1, 1, 0, 2) + strauss_grid(3, 0.5, 0.1, 0, [0.1, 0.2, 0.3], [0.1, 0.2, 0.3]) + stream(0),
    },
    "hxsimd_target": {
        "scalar_square": simd_polygon(0, 0.5, 0.5, *SQUARE),
        "sse2_u_shape": simd_polygon(1, 1.5, 2, *U_SHAPE),
        "avx2_diamond": simd_polygon(2, 0.5, 0, *DIAMOND),
        "unset_triangle": simd_polygon(0x7f, 3.5, 1, *TRIANGLE),
        "unknown_name": simd_polygon(0x80, 0.5, 0.5, *SQUARE, name="avx512"),
    },
    "hxwin_work": {
        "l_shape": L_WIN + count(100),
        "holed_no_points": HOLED_WIN + count(0),
        "negative_n": win_rect(0, 1, 0, 1) + b"\xe0" + u32(5),
        "two_vertices": win_rings([([0, 1], [0, 1])]) + count(3),
        "no_rings": b"\x03" + count(0) + b"\x00" + count(3),
        "nan_vertex": win_rect(0, float("nan"), 0, 1) + count(3),
    },
    "hxwin_shape": {
        "l_shape": L_WIN + EXACT,
        "holed": HOLED_WIN + EXACT,
        "star": win_star(2, 2, [255, 40] * 6) + EXACT,
        "short_workspace": L_WIN + SHORT,
        "no_area": win_rect(0, 1, 2, 2) + EXACT,
        "edge_walked_twice": win_rings([([0, 1, 1, 3, 3, 1, 1, 0], [0, 0, 1, 1, 0, 0, 1, 1])]) + EXACT,
        "area_overflows": win_rect(0, 1e155, 0, 1e155) + EXACT,
        "loop_wound_twice": win_rings([([0, 4, 0, 0, 1, 2, 1, 1], [0, 0, 4, 0, 1, 1, 2, 1])]) + EXACT,
        "ring_count_below_given": win_rings([([0, 1, 1], [0, 0, 1]), ([2, 3, 3], [0, 0, 1])], 0xff) + EXACT,
    },
    "hxwin_inside": {
        "l_shape": L_WIN + EXACT + count(64) + SPREAD,
        "holed": HOLED_WIN + EXACT + count(64) + SPREAD,
        "star_vertices": win_star(0, 0, [255, 0] * 8) + EXACT + count(3) + b"\x03" + reals((1.2, 0, 0.2)) + reals((0, 0, 0)),
        "short_workspace": HOLED_WIN + SHORT + count(4) + SPREAD,
    },
    "hxwin_khat": {
        "l_shape": L_WIN + count(60) + count(25) + real(0.25) + EXACT + SPREAD,
        "holed": HOLED_WIN + count(80) + count(100) + real(0.25) + EXACT + SPREAD,
        "rectangle_past_half_diagonal": win_rect(0, 2, 0, 1) + count(40) + count(10) + real(3) + EXACT + SPREAD,
        "no_bins": L_WIN + count(20) + count(0) + real(0.2) + EXACT + SPREAD,
        "bad_rmax": L_WIN + count(5) + count(5) + real(0) + EXACT + SPREAD,
        "short_workspace": L_WIN + count(10) + count(5) + real(0.2) + SHORT + SPREAD,
    },
    "hxwin_pdata": {
        "l_shape": win_sim(L_WIN, 40, 0, 0, 0, 1),
        "holed": win_sim(HOLED_WIN, 40, 0, 0, 0, 2),
        "star": win_sim(win_star(2, 2, [255, 40] * 6), 30, 0, 0, 0, 3),
        "no_points": win_sim(L_WIN, 0, 0, 0, 0, 4),
        "short_workspace": win_sim(L_WIN, 4, 0, 0, 0, 5, SHORT),
    },
    "hxwin_immat": {
        "l_shape": win_sim(L_WIN, 30, 0.05, 0, 0, 1),
        "holed": win_sim(HOLED_WIN, 30, 0.08, 0, 0, 2),
        "bad_rings": win_sim(win_rings([([0, 1], [0, 0])]), 3, 0.1, 0, 0, 4),
    },
    "hxwin_impat": {
        "l_shape": win_sim(L_WIN, 30, 0.06, 0.3, 0, 1),
        "hard_core_long": win_sim(HOLED_WIN, 20, 0.05, 0.0, 1, 2),
        "uniform_branch": win_sim(L_WIN, 10, 0.06, 1.5, 1, 3),
        "no_points": win_sim(L_WIN, 0, 0.06, 0.3, 1, 4),
    },
    "hxwin_clust_": {
        "l_shape": L_WIN + EXACT + count(60) + real32(5.0) + real32(0.1) + u32(1274),
        "holed": HOLED_WIN + EXACT + count(60) + real32(4.0) + real32(0.05) + u32(99),
        "no_points": L_WIN + EXACT + count(0) + real32(1.0) + real32(0.1) + u32(1274),
        "short_workspace": L_WIN + SHORT + count(5) + real32(2.0) + real32(0.1) + u32(1274),
    },
    "hxwin_plike": {
        "l_shape": L_WIN + EXACT + count(40) + count(20) + real(0.4) + real(0.05) + b"\x00" + SPREAD,
        "holed_target": HOLED_WIN + EXACT + count(40) + count(12) + real(0.3) + real(0.04) + b"\x80" + real(0.5) + SPREAD,
        "no_location": L_WIN + EXACT + count(5) + count(10) + real(0.5) + real(0.3) + b"\x00" + SPREAD,
        "small_grid": L_WIN + EXACT + count(5) + count(1) + real(0.5) + real(0.1) + b"\x00" + SPREAD,
    },
}


def nested_features(depth):
    """A Polygon inside depth Features, each the geometry of the next."""
    inner = b'{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,1]]]}'
    return b'{"type":"Feature","geometry":' * depth + inner + b"}" * depth


WINDOW_FILE_SEEDS = {
    "polygon": b'{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,0.5],[0.5,0.5],[0.5,1],[0,1],[0,0]]]}',
    "collection": b'{"type":"FeatureCollection","features":[{"type":"Feature","geometry":'
                  b'{"type":"MultiPolygon","coordinates":[[[[0,0],[4,0],[4,4],[0,4]],'
                  b'[[1,1],[2,1],[2,2],[1,2]]],[[[5,0],[6,0],[6,1]]]]}}]}',
    # Just past the nesting limit: refused, as the 50,000-deep file that
    # once overflowed the stack.
    "nested_features": nested_features(70),
    "ring_csv": b"x,y,ring\n0,0,a\n1,0,a\n1,1,a\n0.2,0.2,b\n0.4,0.2,b\n0.3,0.4,b\n",
    "ring_named_twice": b"x,y,ring,RING\n0,0,1,1\n1,0,1,1\n1,1,1,1\n",
    "utf16": b"\xff\xfex\x00,\x00y\x00\n\x000\x00,\x000\x00\n\x00",
}


def main():
    for target, seeds in list(SEEDS.items()) + [("window_file", WINDOW_FILE_SEEDS)]:
        folder = os.path.join(HERE, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
