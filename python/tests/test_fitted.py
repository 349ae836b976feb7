"""Fitted models: the cluster fit, the bootstrap and the two-stage test, as
the CLI computes them for the same seed, on threads and on an executor."""

import concurrent.futures as cf
import json

import numpy as np
import pytest

import hxpp
from clitools import region_arg, write_pattern


@pytest.fixture(scope="module")
def redwood_fit():
    return hxpp.cluster_fit(hxpp.datasets.redwood())


def test_cluster_fit_bootstrap_and_test_are_the_clis(cli, tmp_path, redwood_fit):
    p = hxpp.datasets.redwood()
    path = write_pattern(tmp_path / "redwood.csv", p)
    out = json.loads(cli("fit-cluster", path, "--region", region_arg(p.rect), "--bootstrap", 15,
                         "--envelope", 19, "--seed", 4, "--format", "json"))
    assert out["fit"]["mean"] == redwood_fit.mean and out["fit"]["radius"] == redwood_fit.radius
    b = hxpp.bootstrap(redwood_fit, 15, seed=4)
    for row, q in zip(out["parameters"], b.parameters):
        assert (row["parameter"], row["se"], row["lower"], row["upper"]) == \
            (q.name, q.se, q.lower, q.upper)
    t = hxpp.fitted_test(redwood_fit, 19, seed=4)
    assert out["two_stage"]["p_adjusted"] == t.pvalue
    assert out["two_stage"]["p_first_stage"] == t.p_first
    assert out["two_stage"]["verdict"] == t.verdict


def test_strauss_bootstrap_is_the_clis(cli, tmp_path):
    p = hxpp.datasets.japanesepines()
    path = write_pattern(tmp_path / "jp.csv", p)
    out = json.loads(cli("fit-strauss", path, "--region", region_arg(p.rect), "--r", 0.07,
                         "--ng", 20, "--short", "--bootstrap", 12, "--seed", 9, "--format",
                         "json"))
    b = hxpp.bootstrap(hxpp.strauss_fit(p, r=0.07, ng=20), 12, seed=9, longrun=False)
    assert out["parameters"][0]["se"] == b.parameters[0].se
    assert out["parameters"][0]["lower"] == b.parameters[0].lower


def test_same_on_threads_and_executor(redwood_fit):
    one = hxpp.bootstrap(redwood_fit, 12, seed=3, threads=1)
    many = hxpp.bootstrap(redwood_fit, 12, seed=3, threads=3)
    with cf.ThreadPoolExecutor(2) as ex:
        chunked = hxpp.bootstrap(redwood_fit, 12, seed=3, executor=ex, chunk_size=5)
        test_ex = hxpp.fitted_test(redwood_fit, 19, seed=3, executor=ex, chunk_size=4)
    assert np.array_equal(one.estimates, many.estimates)
    assert np.array_equal(one.estimates, chunked.estimates)
    assert one.estimates.shape == (12, 2) and one.parameters == chunked.parameters
    test = hxpp.fitted_test(redwood_fit, 19, seed=3, threads=2)
    assert np.array_equal(test.second_p, test_ex.second_p) and test.pvalue == test_ex.pvalue
    assert test.verdict.startswith(("consistent with the fitted", "more"))
    assert (test.p_first <= test.alpha_adjusted) == (test.pvalue <= test.alpha)


def test_cluster_fit_plot_and_summary(redwood_fit):
    import matplotlib
    matplotlib.use("Agg")
    ax = redwood_fit.plot()
    assert len(ax.lines) == 3
    assert "minimum contrast" in str(redwood_fit)
    assert np.all(np.diff(redwood_fit.t) > 0) and redwood_fit.kfit.shape == redwood_fit.t.shape


@pytest.mark.parametrize("call, error, words", [
    (lambda f: hxpp.bootstrap(f, 1), ValueError, "nsim"),
    (lambda f: hxpp.bootstrap(f, 10, level=1), ValueError, "level"),
    (lambda f: hxpp.bootstrap("fit", 10), TypeError, "fit"),
    (lambda f: hxpp.fitted_test(f, 0), ValueError, "nsim"),
    (lambda f: hxpp.cluster_fit(hxpp.datasets.redwood(), q=0), ValueError, "q"),
    (lambda f: hxpp.cluster_fit(hxpp.datasets.cells(), rmax=0.05), ValueError, "no pair"),
])
def test_errors(redwood_fit, call, error, words):
    with pytest.raises(error, match=words):
        call(redwood_fit)


def test_progress_stops_the_bootstrap(redwood_fit):
    with pytest.raises(KeyboardInterrupt):
        hxpp.bootstrap(redwood_fit, 200, seed=1, threads=1, progress=lambda done, total: False)
