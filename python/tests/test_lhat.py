"""L-hat: worked examples, defaults, thread and input-form independence, bad settings."""

import math
import types

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import hxpp
from clitools import csv_columns, region_arg, write_pattern

PI = 3.14159265  # the library's pi
# L-hat of a binned pair in the unit square whose ends both lie farther from
# every side than their distance: each half weight 0.5, sqrt(2/4 * 1 / pi).
ONE_PAIR = math.sqrt(0.5 * 1.0 / PI)


def steps(first, used, k, value):
    v = [0.0] * k
    v[first:used] = [value] * (used - first)
    return v


# Worked examples of the estimate in the unit square (the library's own
# tests hold the same cases): t_b = (b + 1) / (k / rmax).
@pytest.mark.parametrize("x, y, k, rmax, lhat, dmin, maxdev", [
    # d = 0.23 lands in bin 4; bin 3 (L-hat 0 against t = 0.2) deviates most.
    ([0.4, 0.63], [0.5, 0.5], 10, 0.5, steps(4, 10, 10, ONE_PAIR), 0.63 - 0.4, 4.0 / 20.0),
    ([0.5, 0.5], [0.5, 0.5], 10, 0.5, steps(0, 10, 10, ONE_PAIR), 0.0, abs(ONE_PAIR - 1 / 20)),
    ([0.5], [0.5], 10, 0.5, steps(0, 0, 10, 0.0), 0.5, 10.0 / 20.0),
    ([], [], 10, 0.5, steps(0, 0, 10, 0.0), 0.5, 10.0 / 20.0),
    # rmax above the half diagonal: 3 of 10 bins used.
    ([0.5, 0.6], [0.5, 0.5], 10, 2.0, steps(0, 3, 3, ONE_PAIR), 0.6 - 0.5, abs(ONE_PAIR - 3 / 5)),
])
def test_worked_examples(x, y, k, rmax, lhat, dmin, maxdev):
    l = hxpp.lhat(x, y, rect=(0, 1, 0, 1), rmax=rmax, nbins=k)
    assert l.lhat.tolist() == lhat
    assert l.t.tolist() == [(b + 1) / (k / rmax) for b in range(len(lhat))]
    assert (l.dmin, l.maxdev) == (dmin, maxdev)
    assert l.any_pair == (dmin < rmax)


def test_defaults_are_100_bins_to_a_quarter_of_the_shorter_side():
    p = hxpp.Pattern([0.1, 0.2, 1.5], [0.1, 0.3, 0.2], (0, 2, 0, 1))
    l = hxpp.lhat(p)
    assert l.t.size == 100 and l.t[-1] == 0.25 and l.rmax == 0.25


def test_same_result_on_any_thread_count_and_both_code_paths(monkeypatch):
    # 3000 points with rmax an eighth of the side go to the grid variant.
    p = hxpp.sim_uniform(3000, seed=11)
    ref = hxpp.lhat(p, rmax=0.1, threads=1)
    for threads in (2, 5, None):
        other = hxpp.lhat(p, rmax=0.1, threads=threads)
        assert np.array_equal(ref.lhat, other.lhat) and ref.dmin == other.dmin
    monkeypatch.setenv("HXPP_NO_GRID", "1")
    plain = hxpp.lhat(p, rmax=0.1, threads=1)
    assert np.array_equal(ref.lhat, plain.lhat) and ref.maxdev == plain.maxdev


@settings(max_examples=25, deadline=None)
@given(st.lists(st.tuples(st.floats(0, 1), st.floats(0, 1)), min_size=0, max_size=40),
       st.sampled_from(["list", "fortran", "strided", "int-scaled"]))
def test_any_layout_gives_the_contiguous_result(points, layout):
    xy = np.array(points, dtype=np.float64).reshape(-1, 2)
    ref = hxpp.lhat(np.ascontiguousarray(xy), rect=(0, 1, 0, 1), nbins=20)
    if layout == "list":
        given_xy = xy.tolist()
    elif layout == "fortran":
        given_xy = np.asfortranarray(xy)
    elif layout == "strided":
        given_xy = np.repeat(xy, 3, axis=0)[::3]
    else:  # integers in a rectangle scaled by 1000: a copy to float64 is made
        ix = np.round(xy * 1000).astype(np.int64)
        ref = hxpp.lhat(ix.astype(np.float64), rect=(0, 1000, 0, 1000), nbins=20)
        got = hxpp.lhat(ix, rect=(0, 1000, 0, 1000), nbins=20)
        assert np.array_equal(ref.lhat, got.lhat)
        return
    got = hxpp.lhat(given_xy, rect=(0, 1, 0, 1), nbins=20)
    assert np.array_equal(ref.lhat, got.lhat) and ref.dmin == got.dmin


@pytest.mark.parametrize("kwargs, error, words", [
    ({"nbins": 0}, ValueError, "nbins"),
    ({"nbins": 2.5}, TypeError, "`nbins` must be a single whole number"),
    ({"nbins": 2 ** 40}, ValueError, "nbins"),
    ({"rmax": -1.0}, ValueError, "rmax"),
    ({"rmax": float("nan")}, ValueError, "rmax"),
    ({"rmax": "0.1"}, TypeError, "`rmax` must be a single finite number"),
    ({"threads": 0}, ValueError, "`threads` must lie between 1 and 1024"),
])
def test_bad_settings_raise(kwargs, error, words):
    with pytest.raises(error, match=words):
        hxpp.lhat(hxpp.datasets.cells(), **kwargs)


def test_cli_gives_the_same_curve(cli, tmp_path, dataset):
    name, p = dataset
    out = cli("lhat", write_pattern(tmp_path / f"{name}.csv", p), "--region", region_arg(p.rect),
              "--nbins", 100)
    cols = csv_columns(out)
    l = hxpp.lhat(p)
    assert cols["t"] == l.t.tolist() and cols["lhat"] == l.lhat.tolist()


def test_long_work_is_announced_before_it_starts():
    from hxpp import _hxpp
    from hxpp.lhat import announce_time
    # A million points at a quarter of the side: many minutes; the notice
    # names the remedies. A small pattern says nothing.
    text = _hxpp.lhat_notice((0, 1, 0, 1), 1000000, 100, 0.25, True, 4, 1, None)
    assert "1000000 points" in text and "minutes" in text and "a smaller rmax is faster" in text
    assert _hxpp.lhat_notice((0, 1, 0, 1), 1000, 100, 0.25, True, 1, 1, None) == ""
    big = types.SimpleNamespace(rect=(0, 1, 0, 1), n=1000000, window=None)
    with pytest.warns(RuntimeWarning, match="may take about"):
        announce_time(big, 0.25, 100, 1)
