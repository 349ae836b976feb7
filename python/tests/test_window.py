"""Windows of any shape: construction, the inside rule, L-hat, simulations,
fits and envelopes in a window, and the CLI's results for the same window."""

import concurrent.futures as cf
import json
import pickle

import numpy as np
import pytest

import hxpp
from clitools import csv_columns, write_pattern

L_SHAPE = [(0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2)]
SQUARE = [(0, 0), (1, 0), (1, 1), (0, 1)]
POND = [(0.3, 0.4), (0.6, 0.4), (0.6, 0.7), (0.3, 0.7)]
HOLED = hxpp.Window([SQUARE, POND])


def test_rings_area_box_and_the_inside_rule():
    w = hxpp.Window(L_SHAPE)
    assert (w.area, w.rect) == (3.0, (0.0, 2.0, 0.0, 2.0))
    assert len(HOLED.rings) == 2 and HOLED.area == pytest.approx(1 - 0.09, abs=1e-15)
    assert HOLED.contains([[0.1, 0.1], [0.45, 0.5], [1.5, 0.5]]).tolist() == [True, False, False]
    assert w.contains([1.5, 0.5], [1.5, 0.5]).tolist() == [False, True]
    # a repeated first vertex closes a ring without adding one
    assert hxpp.Window(L_SHAPE + [L_SHAPE[0]]) == w
    assert pickle.loads(pickle.dumps(HOLED)) == HOLED
    assert hxpp.Window.from_rect((0, 1, 0, 1)) == hxpp.Window(SQUARE)


@pytest.mark.parametrize("rings, error, words", [
    ([(0, 0), (1, 0)], ValueError, "3 vertices"),
    ([(0, 0), (1, np.nan), (1, 1)], ValueError, "NaN or Inf"),
    ([], ValueError, "window"),
    ([[(0, 0), (1, 0), (2, 0)]], ValueError, "area"),
    # A loop wound twice, reached by a cut walked both ways.
    ([[(0, 0), (4, 0), (0, 4), (0, 0), (1, 1), (2, 1), (1, 2), (1, 1)]], ValueError,
     "rings must be simple"),
    ([["a", "b"]] * 3, TypeError, "numeric"),
])
def test_bad_windows_raise(rings, error, words):
    with pytest.raises(error, match=words):
        hxpp.Window(rings)


def test_rectangle_window_gives_the_rectangles_results():
    w = hxpp.Window.from_rect((0, 1, 0, 1))
    p = hxpp.datasets.japanesepines()
    a, b = hxpp.lhat(p), hxpp.lhat(p.x, p.y, window=w, threads=1)
    assert np.allclose(a.lhat, b.lhat, rtol=1e-12, atol=0) and a.dmin == b.dmin
    assert np.array_equal(b.lhat, hxpp.lhat(p.x, p.y, window=w, threads=4).lhat)
    # simulations draw in the box until inside: in a rectangle, the same draws
    for sim in (lambda **k: hxpp.sim_uniform(50, seed=3, **k),
                lambda **k: hxpp.sim_inhibition(50, r=0.05, seed=3, **k),
                lambda **k: hxpp.sim_strauss(50, c=0.4, r=0.08, seed=3, **k)):
        q, qw = sim(), sim(window=w)
        assert np.array_equal(q.x, qw.x) and np.array_equal(q.y, qw.y) and qw.window == w


def test_patterns_in_a_window_lie_inside_it():
    w = hxpp.Window(L_SHAPE)
    for p in (hxpp.sim_uniform(300, window=w, seed=1), hxpp.sim_inhibition(100, r=0.08, window=w),
              hxpp.sim_strauss(100, c=0.2, r=0.1, window=w, seed=2),
              hxpp.sim_cluster(200, mean=6, radius=0.2, window=w, seed=4)):
        assert p.window == w and p.rect == w.rect and w.contains(p.x, p.y).all()
    with pytest.raises(ValueError, match="outside `window`"):
        hxpp.lhat([[1.5, 1.5]], window=w)
    with pytest.raises(TypeError, match="`rect` must not be given"):
        hxpp.sim_uniform(5, rect=(0, 2, 0, 2), window=w)
    with pytest.raises(ValueError, match="`start` is not supported in a window"):
        hxpp.sim_strauss(c=0.5, r=0.1, start=p)


def test_fit_and_envelope_in_a_window():
    p = hxpp.sim_strauss(150, c=0.1, r=0.08, window=HOLED, seed=5, longrun=True)
    fit = hxpp.strauss_fit(p, r=0.08)
    assert fit.c < 0.5  # a clearly inhibited pattern
    assert hxpp.strauss_score(p, c=fit.c, r=0.08) == pytest.approx(0, abs=1e-8)
    ref = hxpp.lhat_envelope(p, nsim=19, seed=6, threads=1)
    assert ref.window == HOLED and ref.curves.shape == (19, 100)
    with cf.ThreadPoolExecutor(2) as pool:
        other = hxpp.lhat_envelope(p, nsim=19, seed=6, executor=pool, chunk_size=5)
    assert np.array_equal(ref.curves, other.curves) and ref.tests == other.tests


def write_window(path, window):
    rows = [f"{x!r},{y!r},{k}\n" for k, ring in enumerate(window.rings) for x, y in ring]
    path.write_text("x,y,ring\n" + "".join(rows))
    return path


def test_cli_gives_the_same_patterns_and_envelope_in_a_window(cli, tmp_path):
    wfile = write_window(tmp_path / "window.csv", HOLED)
    cols = csv_columns(cli("simulate", "inhibition", "--n", 60, "--r", 0.05, "--window", wfile,
                           "--seed", 8))
    p = hxpp.sim_inhibition(60, r=0.05, window=HOLED, seed=8)
    assert p.x.tolist() == cols["x"] and p.y.tolist() == cols["y"]
    common = ["lhat", write_pattern(tmp_path / "p.csv", p), "--window", wfile, "--envelope", 19,
              "--seed", 9, "--model", "inhibition", "--r", 0.05]
    table = csv_columns(cli(*common))
    summary = json.loads(cli(*common, "--format", "json"))["envelope"]
    env = hxpp.lhat_envelope(p, nsim=19, seed=9, model="inhibition", r=0.05)
    assert table["lhat"] == env.lhat.tolist()
    assert np.array_equal(table["lo_global"], env.lo, equal_nan=True)
    assert np.array_equal(table["hi_pointwise"], env.hi_pointwise, equal_nan=True)
    assert (summary["p_erl"], summary["mad"], summary["verdict"]) == \
        (env.pvalue, env.tests["mad"].statistic, env.verdict)
