"""The package's rough edges, each with a case where it fails: points as
arrays, seeds recorded and drawn from a Generator, windows of scalars,
progress and executor arguments checked by name, the plot function kept."""

import concurrent.futures as cf
import re

import numpy as np
import pytest

import hxpp

UNIT = (0.0, 1.0, 0.0, 1.0)
XY = np.array([[0.1, 0.2], [0.5, 0.5], [0.9, 0.3]])


def test_a_pattern_acts_as_its_point_array():
    for p in (hxpp.Pattern(XY, rect=UNIT), hxpp.Pattern(XY, UNIT)):
        a = np.asarray(p)
        assert a.shape == (3, 2) and a.dtype == np.float64 and np.array_equal(a, XY)
        assert len(p) == 3
        assert [q.tolist() for q in p] == XY.tolist()
        assert p[1].tolist() == [0.5, 0.5]
        sub = p[1:]
        assert isinstance(sub, hxpp.Pattern) and sub.rect == UNIT and sub.n == 2
        assert p[np.array([True, False, True])].x.tolist() == [0.1, 0.9]
    w = hxpp.Window([[0, 0], [1, 0], [1, 1], [0, 1]])
    assert hxpp.Pattern(XY, window=w)[:1].window == w


def test_simulated_patterns_record_their_seed_and_take_a_generator():
    assert hxpp.sim_uniform(5, seed=3).seed == 3
    fresh = hxpp.sim_uniform(5)
    assert isinstance(fresh.seed, int)
    assert hxpp.sim_uniform(5, seed=fresh.seed) == fresh
    drawn = hxpp.sim_strauss(20, c=0.5, r=0.05, rng=np.random.default_rng(1))
    assert drawn == hxpp.sim_strauss(20, c=0.5, r=0.05, seed=drawn.seed)
    assert hxpp.sim_cluster(30, mean=3, radius=0.1, seed=9).seed == 9
    assert hxpp.Pattern(XY, UNIT).seed is None
    env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, rng=np.random.default_rng(2))
    assert env.seed == hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=env.seed).seed
    fit = hxpp.strauss_fit(hxpp.datasets.cells(), r=0.05)
    b = hxpp.bootstrap(fit, nsim=5, rng=np.random.default_rng(3))
    assert np.array_equal(b.estimates, hxpp.bootstrap(fit, nsim=5, seed=b.seed).estimates)


@pytest.mark.parametrize("call, error, words", [
    (lambda: hxpp.sim_uniform(5, seed=1, rng=np.random.default_rng(1)), TypeError, "`rng`"),
    (lambda: hxpp.sim_uniform(5, rng=5), TypeError, "`rng`"),
    (lambda: hxpp.lhat(hxpp.datasets.cells(), progress=5), TypeError, "`progress`"),
    (lambda: hxpp.sim_uniform(5, progress="yes"), TypeError, "`progress`"),
    (lambda: hxpp.strauss_fit(hxpp.datasets.cells(), r=0.05, progress=1.5), TypeError,
     "`progress`"),
    (lambda: hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=9, progress=5), TypeError,
     "`progress`"),
    (lambda: hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=9, executor=5), TypeError,
     "`executor`"),
    (lambda: hxpp.summary_envelope(hxpp.datasets.cells(), nsim=9, executor=5), TypeError,
     "`executor`"),
    (lambda: hxpp.summary_envelope(hxpp.datasets.cells(), nsim=9, progress=5), TypeError,
     "`progress`"),
    (lambda: hxpp.bootstrap(hxpp.strauss_fit(hxpp.datasets.cells(), r=0.05), nsim=9,
                            executor=5), TypeError, "`executor`"),
    (lambda: hxpp.fitted_test(hxpp.strauss_fit(hxpp.datasets.cells(), r=0.05), nsim=9,
                              progress=5), TypeError, "`progress`"),
    (lambda: hxpp.Window.from_rect((1, 0, 0, 1)), ValueError, "xl < xu"),
])
def test_bad_arguments_are_named(call, error, words):
    with pytest.raises(error, match=re.escape(words)):
        call()


def test_windows_take_scalars_and_serve_in_polygon():
    w = hxpp.Window([[0, 0], [2, 0], [0, 2]])
    assert w.contains(0.5, 0.5) is True and w.contains(1.9, 1.9) is False
    inside = hxpp.in_polygon([0.5, 1.9, 0.0], [0.5, 1.9, 1.0], poly=w)
    assert inside.tolist() == [True, False, True]


def test_progress_callables_see_the_work_and_can_stop_it():
    p = hxpp.sim_uniform(3000, seed=5)
    calls = []
    plain = hxpp.lhat(p, threads=1)
    watched = hxpp.lhat(p, threads=1, progress=lambda d, t: calls.append((d, t)))
    assert np.array_equal(plain.lhat, watched.lhat)
    assert calls and all(0 <= d <= t for d, t in calls)
    for stop in (lambda: hxpp.lhat(p, progress=lambda d, t: False),
                 lambda: hxpp.strauss_fit(p, r=0.02, progress=lambda d, t: False),
                 lambda: hxpp.sim_strauss(500, c=0.5, r=0.02, seed=1,
                                          progress=lambda d, t: False),
                 lambda: hxpp.in_polygon(p, poly=[[0, 0], [1, 0], [0, 1]],
                                         progress=lambda d, t: False),
                 lambda: hxpp.in_polygon(hxpp.sim_uniform(10000, seed=5),
                                         poly=hxpp.Window([[0, 0], [1, 0], [0, 1]]),
                                         progress=lambda d, t: False)):
        with pytest.raises(KeyboardInterrupt):
            stop()


def test_progress_true_draws_a_tqdm_bar(capsys):
    pytest.importorskip("tqdm")
    hxpp.lhat(hxpp.sim_uniform(2000, seed=1), progress=True)


def test_summary_names_the_range_the_detail_names():
    env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
    tested = re.search(r"tested ([0-9.]+) <= t", env.summary()).group(1)
    assert float(tested) == env.t[0] and tested in env.detail


def test_plot_stays_a_function_and_patterns_draw():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
    for _ in range(2):
        hxpp.plot(env, pointwise=True)
    assert callable(hxpp.plot)
    ax = hxpp.datasets.redwood().plot()
    assert len(ax.collections[0].get_offsets()) == 62


def test_an_executor_gives_the_threads_numbers():
    with cf.ThreadPoolExecutor(2) as ex:
        a = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1, executor=ex)
    b = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
    assert np.array_equal(a.curves, b.curves)
