"""Simulations: the CLI's and R's patterns for a seed, reproducible
Generators, the models' parameter checks."""

import numpy as np
import pytest

import hxpp
from clitools import csv_columns

MODELS = [
    # (Python call, CLI arguments)
    (lambda seed: hxpp.sim_uniform(100, seed=seed), ["uniform", "--n", 100]),
    (lambda seed: hxpp.sim_uniform(7, rect=(-2, 3, 10, 11), seed=seed),
     ["uniform", "--n", 7, "--region", "-2,3,10,11"]),
    (lambda seed: hxpp.sim_inhibition(80, r=0.05, seed=seed),
     ["inhibition", "--n", 80, "--r", 0.05]),
    (lambda seed: hxpp.sim_strauss(60, c=0.2, r=0.08, longrun=False, seed=seed),
     ["strauss", "--n", 60, "--c", 0.2, "--r", 0.08, "--short"]),
    (lambda seed: hxpp.sim_strauss(60, c=0.2, r=0.08, longrun=True, seed=seed),
     ["strauss", "--n", 60, "--c", 0.2, "--r", 0.08]),
    (lambda seed: hxpp.sim_cluster(50, mean=5, radius=0.1, seed=seed),
     ["cluster", "--n", 50, "--mean", 5, "--radius", 0.1]),
]


@pytest.mark.parametrize("simulate, args", MODELS)
def test_seed_gives_the_cli_pattern(cli, simulate, args):
    region = [] if "--region" in args else ["--region", "0,1,0,1"]
    for seed in (1, 20261221, 0, -5):
        cols = csv_columns(cli("simulate", *args, *region, "--seed", seed))
        p = simulate(seed)
        assert p.x.tolist() == cols["x"] and p.y.tolist() == cols["y"]


# R 4.2: set.seed(42); sprintf("%a", runif(6)); each point draws its x, then its y.
R_SEED_42 = ["0x1.d461752ep-1", "0x1.dfc8593cp-1", "0x1.2501c32p-2", "0x1.a9306e66p-1",
             "0x1.4892de6p-1", "0x1.09c6f1bap-1"]


def test_uniform_pattern_is_rs_runif_after_set_seed():
    p = hxpp.sim_uniform(3, seed=42)
    u = [float.fromhex(h) for h in R_SEED_42]
    assert p.x.tolist() == u[0::2] and p.y.tolist() == u[1::2]


def test_generator_and_none_seeds():
    a = hxpp.sim_strauss(30, c=0.5, r=0.1, seed=np.random.default_rng(5))
    b = hxpp.sim_strauss(30, c=0.5, r=0.1, seed=np.random.default_rng(5))
    assert a == b
    assert hxpp.sim_uniform(30) != hxpp.sim_uniform(30)
    assert hxpp.sim_cluster(30, mean=3, radius=0.1, seed=np.random.default_rng(1)).n == 30


def test_strauss_from_a_start_pattern_runs_the_chain_on_its_rectangle():
    start = hxpp.sim_uniform(40, rect=(0, 2, 0, 1), seed=3)
    p = hxpp.sim_strauss(c=0.0, r=0.1, start=start, seed=4)
    assert p.rect == start.rect and p.n == 40 and p != start
    assert smallest_distance(p) >= 0.1  # a hard core
    # the R package's sim_strauss(start = p): the chain on the stream after set.seed
    assert p == hxpp.sim_strauss(40, c=0.0, r=0.1, start=start.points, rect=(0, 2, 0, 1), seed=4)


def smallest_distance(p):
    d = np.hypot(p.x[:, None] - p.x, p.y[:, None] - p.y)
    return d[np.triu_indices(p.n, 1)].min()


def test_patterns_lie_in_their_rectangle_and_keep_their_distance():
    rect = (5, 6, -1, 1)
    inhibition = hxpp.sim_inhibition(100, r=0.08, rect=rect, seed=2)
    for p in (hxpp.sim_uniform(200, rect=rect, seed=1), inhibition,
              hxpp.sim_cluster(200, mean=10, radius=0.2, rect=rect, seed=3)):
        assert p.rect == rect
        assert (p.x >= 5).all() and (p.x <= 6).all() and (p.y >= -1).all() and (p.y <= 1).all()
    assert smallest_distance(inhibition) >= 0.08


@pytest.mark.parametrize("call, error, words", [
    (lambda: hxpp.sim_uniform(-1), ValueError, "`n` must lie between 0 and"),
    (lambda: hxpp.sim_uniform(2.0), TypeError, "`n` must be a single whole number"),
    (lambda: hxpp.sim_uniform(True), TypeError, "`n`"),
    (lambda: hxpp.sim_uniform(5, seed=1.5), TypeError, "`seed` must be a whole number"),
    (lambda: hxpp.sim_uniform(5, seed=2 ** 31), ValueError, "`seed`"),
    (lambda: hxpp.sim_uniform(5, rect=(0, 1, 1, 0)), ValueError, "xl < xu"),
    (lambda: hxpp.sim_inhibition(1000, r=0.1), ValueError, "r"),
    (lambda: hxpp.sim_inhibition(10, r=-0.1), ValueError, "r"),
    (lambda: hxpp.sim_inhibition(10, r=None), ValueError, "r"),
    (lambda: hxpp.sim_strauss(10, c=1.5, r=0.1), ValueError, "c"),
    (lambda: hxpp.sim_strauss(10, c=0.5, r=float("nan")), ValueError, "r"),
    (lambda: hxpp.sim_strauss(c=0.5, r=0.1), TypeError, "`n` is needed"),
    (lambda: hxpp.sim_strauss(3, c=0.5, r=0.1, start=hxpp.sim_uniform(4, seed=1)), ValueError,
     "`n` must equal"),
    (lambda: hxpp.sim_strauss(10, c=0.5, r=0.1, longrun=1), TypeError, "`longrun`"),
    (lambda: hxpp.sim_cluster(10, mean=0, radius=0.1), ValueError, "mean"),
    # The layer's refusals in the package's style.
    (lambda: hxpp.sim_cluster(10, mean=100, radius=0.1), ValueError, "^`mean` = 100 is out of range"),
    (lambda: hxpp.sim_cluster(10, mean=5, radius=-1), ValueError, "^`radius` = -1 is out of range"),
])
def test_bad_arguments_raise_before_simulating(call, error, words):
    with pytest.raises(error, match=words):
        call()
