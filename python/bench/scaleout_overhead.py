"""The overhead of a chunk on a dask.distributed cluster: a LocalCluster of
one single-threaded worker process (loopback), an envelope of a uniform
pattern of 500 points against NSIM uniform simulations, on one thread and
in chunks of SIZE; overhead per chunk = (chunked - one thread) / chunks.

usage: PYTHONPATH=build/python python3 python/bench/scaleout_overhead.py [NSIM] [SIZE...]
"""

import math
import sys
import time

import numpy as np
from distributed import Client, LocalCluster

import hxpp


def timed(pattern, nsim, **kwargs):
    t0 = time.perf_counter()
    env = hxpp.lhat_envelope(pattern, nsim=nsim, seed=2, **kwargs)
    return time.perf_counter() - t0, env


def main():
    nsim = int(sys.argv[1]) if len(sys.argv) > 1 else 800
    sizes = [int(s) for s in sys.argv[2:]] or [10, 50]
    pattern = hxpp.sim_uniform(500, seed=1)
    with LocalCluster(n_workers=1, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, worker_dashboard_address=None) as cluster, \
            Client(cluster) as client:
        executor = client.get_executor()
        timed(pattern, nsim, executor=executor, chunk_size=nsim)  # the worker imports hxpp
        one, ref = timed(pattern, nsim, threads=1)
        print(f"one thread: {one:.2f} s for {nsim} simulations ({1000 * one / nsim:.2f} ms each)")
        for size in sizes:
            t, env = timed(pattern, nsim, executor=executor, chunk_size=size)
            assert np.array_equal(env.curves, ref.curves)
            chunks = math.ceil(nsim / size)
            per_chunk = (t - one) / chunks
            if per_chunk <= 0:  # the chunks' cost is lost in the run-to-run variation
                print(f"chunks of {size}: {t:.2f} s, {chunks} chunks; overhead below the noise")
                continue
            print(f"chunks of {size}: {t:.2f} s, {chunks} chunks; overhead "
                  f"{1000 * per_chunk:.1f} ms a chunk; chunks of at least "
                  f"{math.ceil(10 * per_chunk / (one / nsim))} simulations keep it under 10%")


if __name__ == "__main__":
    main()
