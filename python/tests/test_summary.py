"""G, F, J and g, and envelopes of several summary functions: the CLI's
numbers for one seed, threads, errors."""

import json

import numpy as np
import pytest

import hxpp
from clitools import write_pattern


def test_functions_have_their_estimates_and_are_thread_independent():
    cells = hxpp.datasets.cells()
    g = hxpp.gest(cells, nbins=20)
    assert set(g.estimates) == {"rs", "km", "han"}
    assert g.value is g.estimates["km"]
    assert np.array_equal(g.estimates["han"], hxpp.gest(cells, nbins=20, threads=3).estimates["han"])
    f = hxpp.fest(cells, nbins=5, dimxy=(16, 16))
    assert f.raster == (16, 16)
    assert set(hxpp.jest(cells, nbins=5, dimxy=(16, 16)).estimates) == {"km"}
    assert hxpp.pcfest(cells, nbins=5).bandwidth > 0
    with pytest.raises(ValueError):
        hxpp.fest(cells, dimxy=(16,))
    with pytest.raises(ValueError):
        hxpp.summary_envelope(cells, functions=["L", "K"], nsim=9, seed=1)


def test_the_cli_gives_the_same_numbers(cli, tmp_path):
    cells = hxpp.datasets.cells()
    path = write_pattern(tmp_path / "cells.csv", cells)
    out = cli("pcf", path, "--region", "0,1,0,1", "--nbins", "10", "--format", "json")
    doc = json.loads(out)
    assert [row["iso"] for row in doc["estimates"]] == list(hxpp.pcfest(cells, nbins=10).value)
    env = hxpp.summary_envelope(cells, functions=["L", "G", "F"], nsim=39, nbins=20,
                                dimxy=(32, 32), seed=4, threads=2)
    out = cli("envelope", path, "--region", "0,1,0,1", "--functions", "L,G,F", "--envelope",
              "39", "--nbins", "20", "--dimxy", "32,32", "--seed", "4", "--format", "json")
    doc = json.loads(out)
    assert doc["envelope"]["p_combined"] == env.p_combined
    assert doc["envelope"]["verdict"] == env.verdict == "regular"
    rows = [r for r in doc["estimates"] if r["function"] == "G"]
    assert [r["hi_combined"] for r in rows] == list(env.functions[1]["hi_combined"])
    assert "combined ERL test" in env.summary()


def test_an_executor_gives_the_same_envelope():
    import concurrent.futures as cf
    cells = hxpp.datasets.cells()
    args = dict(functions=["G", "F", "g"], nsim=19, nbins=10, dimxy=(16, 16), seed=3)
    here = hxpp.summary_envelope(cells, **args)
    with cf.ThreadPoolExecutor(2) as pool:
        there = hxpp.summary_envelope(cells, executor=pool, chunk_size=4, **args)
    assert there.p_combined == here.p_combined
    for a, b in zip(here.functions, there.functions):
        assert np.array_equal(a["hi_combined"], b["hi_combined"])
