"""A cluster scheduler: dask.distributed's LocalCluster (worker processes on
the loopback interface, as a multi-machine cluster runs them) gives the
envelopes of the sequential run, for every model and in a window."""

import numpy as np
import pytest

import hxpp
from test_envelope import assert_same_envelope

distributed = pytest.importorskip("distributed")

MODELS = [
    {"model": "uniform"},
    {"model": "inhibition", "r": 0.05},
    {"model": "strauss", "c": 0.3, "r": 0.06, "longrun": False},
    {"model": "cluster", "mean": 8, "radius": 0.1},
]


@pytest.fixture(scope="module")
def dask_executor():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  worker_dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        yield client.get_executor()


@pytest.mark.parametrize("model", MODELS, ids=lambda m: m["model"])
def test_local_cluster_gives_the_sequential_envelope(model, dask_executor):
    p = hxpp.datasets.japanesepines()
    ref = hxpp.lhat_envelope(p, nsim=23, seed=7, threads=1, **model)
    got = hxpp.lhat_envelope(p, nsim=23, seed=7, executor=dask_executor, chunk_size=5, **model)
    assert_same_envelope(ref, got)


@pytest.mark.parametrize("model", MODELS, ids=lambda m: m["model"])
def test_local_cluster_in_a_window(model, dask_executor):
    w = hxpp.Window([[(0, 0), (1, 0), (1, 1), (0, 1)], [(0.3, 0.4), (0.3, 0.7), (0.6, 0.7),
                                                         (0.6, 0.4)]])
    p = hxpp.sim_uniform(60, window=w, seed=3)
    ref = hxpp.lhat_envelope(p, nsim=17, seed=2, threads=1, **model)
    got = hxpp.lhat_envelope(p, nsim=17, seed=2, executor=dask_executor, **model)
    assert_same_envelope(ref, got)
    assert np.array_equal(ref.observed.lhat, got.observed.lhat)
