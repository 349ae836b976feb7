"""Envelope tests: the same envelope on threads, thread pools and process
pools; the verdicts on the shipped data; options checked before any
simulation; progress and interruption."""

import concurrent.futures as cf
import json
import multiprocessing

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import hxpp
from clitools import csv_columns, region_arg, write_pattern

ENVELOPE_FIELDS = ("lo", "hi", "lo_pointwise", "hi_pointwise", "outside", "curves")


def assert_same_envelope(a, b):
    for name in ENVELOPE_FIELDS:
        assert np.array_equal(getattr(a, name), getattr(b, name), equal_nan=True), name
    assert a.tests == b.tests and a.verdict == b.verdict and a.detail == b.detail


MODEL_CASES = [
    {"model": "uniform"},
    {"model": "strauss", "c": 0.3, "r": 0.06},
    {"model": "cluster", "mean": 8, "radius": 0.1},
]


@pytest.fixture(scope="module")
def process_pool():
    # spawn: the workers import hxpp afresh, as on other machines
    with cf.ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("spawn")) as pool:
        yield pool


@pytest.mark.parametrize("model", MODEL_CASES, ids=lambda m: m["model"])
def test_executors_give_the_threaded_envelope(model, process_pool):
    p = hxpp.datasets.japanesepines()
    ref = hxpp.lhat_envelope(p, nsim=23, seed=7, threads=1, **model)
    assert ref.curves.shape == (23, 100)
    assert_same_envelope(ref, hxpp.lhat_envelope(p, nsim=23, seed=7, **model))
    with cf.ThreadPoolExecutor(3) as pool:
        assert_same_envelope(ref, hxpp.lhat_envelope(p, nsim=23, seed=7, executor=pool,
                                                     chunk_size=4, **model))
    assert_same_envelope(ref, hxpp.lhat_envelope(p, nsim=23, seed=7, executor=process_pool,
                                                 **model))


# (Python arguments, CLI arguments) of the same envelope; the Strauss default
# is the long run in both.
CLI_CASES = [
    ({}, []),
    ({"model": "inhibition", "r": 0.05, "test": "mad", "alternative": "less"},
     ["--model", "inhibition", "--r", 0.05, "--test", "mad", "--alternative", "less"]),
    ({"model": "strauss", "c": 0.3, "r": 0.06, "longrun": False, "deviation": "t"},
     ["--model", "strauss", "--c", 0.3, "--r", 0.06, "--short", "--deviation-from", "t"]),
    ({"model": "strauss", "c": 0.3, "r": 0.06, "longrun": True, "nbins": 40, "rmax": 0.2},
     ["--model", "strauss", "--c", 0.3, "--r", 0.06, "--nbins", 40, "--rmax", 0.2]),
    ({"model": "cluster", "mean": 8, "radius": 0.1, "test": "dclf", "alternative": "greater",
      "rmin": 0.05, "alpha": 0.1},
     ["--model", "cluster", "--mean", 8, "--radius", 0.1, "--test", "dclf", "--alternative",
      "greater", "--rmin", 0.05, "--alpha", 0.1]),
]


@pytest.mark.parametrize("kwargs, args", CLI_CASES, ids=lambda a: str(a.get("model", "uniform"))
                         if isinstance(a, dict) else "")
def test_seed_gives_the_cli_envelope(cli, tmp_path, dataset, kwargs, args):
    name, p = dataset
    path = write_pattern(tmp_path / f"{name}.csv", p)
    common = ["lhat", path, "--region", region_arg(p.rect), "--envelope", 39, "--seed", 17, *args]
    cols = csv_columns(cli(*common))
    summary = json.loads(cli(*common, "--format", "json"))["envelope"]
    env = hxpp.lhat_envelope(p, nsim=39, seed=17, **kwargs)
    assert cols["lhat"] == env.lhat.tolist()
    for column, values in (("lo_global", env.lo), ("hi_global", env.hi),
                           ("lo_pointwise", env.lo_pointwise), ("hi_pointwise", env.hi_pointwise),
                           ("outside", env.outside)):
        assert np.array_equal(cols[column], values, equal_nan=True), column
    assert (summary["mad"], summary["p_mad"]) == env.tests["mad"]
    assert (summary["dclf"], summary["p_dclf"]) == env.tests["dclf"]
    assert (summary["p_erl"], summary["p_value"]) == (env.tests["erl"].pvalue, env.pvalue)
    assert (summary["verdict"], summary["detail"]) == (env.verdict, env.detail)


@settings(max_examples=20, deadline=None)
@given(st.integers(1, 30), st.integers(1, 4))
def test_curves_do_not_depend_on_chunks_or_workers(chunk_size, workers):
    p = hxpp.datasets.cells()
    ref = hxpp.lhat_envelope(p, nsim=23, seed=5, model="inhibition", r=0.05, threads=1)
    with cf.ThreadPoolExecutor(workers) as pool:
        other = hxpp.lhat_envelope(p, nsim=23, seed=5, model="inhibition", r=0.05,
                                   executor=pool, chunk_size=chunk_size)
    assert_same_envelope(ref, other)


def test_simulate_chunk_gives_the_rows_of_its_seeds():
    p = hxpp.datasets.cells()
    env = hxpp.lhat_envelope(p, nsim=9, seed=3)
    seeds = hxpp._hxpp.simulation_seeds(3, 9)
    job = {"model": {"kind": "uniform"}, "rect": p.rect, "n": p.n, "nbins": 100,
           "rmax": 0.25, "grid": True}
    assert np.array_equal(hxpp.simulate_chunk(job, seeds[4:7]), env.curves[4:7])


@pytest.mark.parametrize("name, verdict_kind", [
    ("cells", "regular"), ("redwood", "clustered"), ("japanesepines", "consistent")])
def test_verdicts_on_the_shipped_data(name, verdict_kind):
    env = hxpp.lhat_envelope(hxpp.datasets.load(name), nsim=99, seed=1)
    assert env.verdict_kind == verdict_kind
    assert env.test == "erl" and env.pvalue == env.tests["erl"].pvalue
    assert (env.pvalue <= 0.05) == (verdict_kind != "consistent")
    # the graphical property of the global envelope
    assert bool(np.any(env.outside != 0)) == (env.pvalue <= env.alpha)
    if verdict_kind == "consistent":
        assert env.verdict == "consistent with uniform" and env.excursions == []
    else:
        assert env.verdict == verdict_kind
        sides = {e.side for e in env.excursions}
        assert sides == {"below" if verdict_kind == "regular" else "above"}
    text = env.summary()
    for words in ("99 simulations", "ERL", "MAD", "DCLF", env.verdict):
        assert words in text


def test_too_few_simulations_give_no_verdict():
    env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=10, seed=1)
    assert env.verdict_kind == "too_few_simulations"


def test_generator_seed_is_reported_and_repeats():
    p = hxpp.datasets.cells()
    a = hxpp.lhat_envelope(p, nsim=5, seed=np.random.default_rng(9))
    assert_same_envelope(a, hxpp.lhat_envelope(p, nsim=5, seed=a.seed))


@pytest.mark.parametrize("kwargs, error, words", [
    ({"model": "poisson"}, ValueError, "`model` must be one of"),
    ({"model": "inhibition"}, ValueError, "r"),
    ({"model": "strauss", "r": 0.1}, ValueError, "c"),
    ({"model": "cluster", "mean": 5, "radius": -1.0}, ValueError, "radius"),
    ({"nsim": 0}, ValueError, "`nsim` must lie between 1 and"),
    ({"nsim": 9.5}, TypeError, "`nsim`"),
    ({"test": "ks"}, ValueError, "`test` must be one of"),
    ({"alternative": "both"}, ValueError, "`alternative` must be one of"),
    ({"alpha": 1.5}, ValueError, "alpha"),
    ({"rmin": 0.3}, ValueError, "rmin"),
    ({"deviation": "median"}, ValueError, "`deviation` must be one of"),
    ({"seed": "1"}, TypeError, "`seed`"),
    ({"executor": None, "threads": -2}, ValueError, "`threads`"),
    ({"chunk_size": 0}, ValueError, "`chunk_size`"),
])
def test_bad_options_raise_before_any_simulation(kwargs, error, words):
    calls = []
    with pytest.raises(error, match=words):
        hxpp.lhat_envelope(hxpp.datasets.cells(), progress=lambda d, t: calls.append(d), **kwargs)
    assert calls == []


@pytest.mark.parametrize("on_pool", [False, True])
def test_progress_is_reported_and_can_stop_the_run(on_pool):
    p = hxpp.datasets.redwood()
    seen = []
    with cf.ThreadPoolExecutor(2) as pool:
        executor = pool if on_pool else None
        hxpp.lhat_envelope(p, nsim=40, seed=2, executor=executor, chunk_size=10,
                           progress=lambda done, total: seen.append((done, total)))
        assert seen and seen[-1] == (40, 40)
        with pytest.raises(KeyboardInterrupt):
            hxpp.lhat_envelope(p, nsim=40, seed=2, executor=executor, chunk_size=10,
                               progress=lambda done, total: False)


def test_an_error_in_the_progress_callback_stops_the_run_and_is_raised():
    def fail(done, total):
        raise RuntimeError("callback failed")

    with pytest.raises(RuntimeError, match="callback failed"):
        hxpp.lhat_envelope(hxpp.datasets.redwood(), nsim=40, seed=2, progress=fail)
    with pytest.raises(RuntimeError, match="callback failed"):
        hxpp.sim_strauss(200, c=0.5, r=0.05, longrun=True, seed=1, progress=fail)


def test_one_sided_and_mad_options_reach_the_result():
    env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=39, seed=4, test="mad",
                             alternative="less", rmin=0.05)
    assert (env.test, env.alternative, env.rmin) == ("mad", "less", 0.05)
    assert env.pvalue == env.tests["mad"].pvalue
    assert np.isinf(env.hi[~np.isnan(env.hi)]).all()  # open above
    assert np.isnan(env.lo[env.t < 0.05]).all()      # untested bins
