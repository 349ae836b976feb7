"""Timings of the Python package for docs/performance.md: L-hat of 20,000
points, an envelope of 99 simulations of 1,000 points on the package's
threads and on a process pool, and the envelope of 2,499 simulations that
the CLI's and the R package's benchmarks time. Run with `make python-bench`;
each figure is the best of `--repeat` runs (one run for the 2,499
simulations on one thread), wall-clock time of the whole call, conversion
and result objects included."""

import argparse
import concurrent.futures as cf
import multiprocessing
import os
import platform
import time

import hxpp


def best(f, repeat):
    if isinstance(f, tuple):  # (function, its own repeat count)
        f, repeat = f
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        f()
        times.append(time.perf_counter() - t0)
    return min(times)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--workers", type=int, default=min(8, os.cpu_count() or 1))
    args = ap.parse_args()

    big = hxpp.sim_uniform(20_000, seed=1)
    obs = hxpp.sim_uniform(1_000, seed=2)
    cases = [
        ("`lhat` n = 20,000, 100 bins, rmax 0.25, 1 thread",
         lambda: hxpp.lhat(big, threads=1)),
        ("`lhat` n = 20,000, 100 bins, rmax 0.25, all cores",
         lambda: hxpp.lhat(big)),
        ("`lhat` n = 20,000, 100 bins, rmax 0.05 (grid variant), 1 thread",
         lambda: hxpp.lhat(big, rmax=0.05, threads=1)),
        ("`lhat_envelope` n = 1,000, 99 uniform simulations, 1 thread",
         lambda: hxpp.lhat_envelope(obs, nsim=99, seed=3, threads=1)),
        ("`lhat_envelope` n = 1,000, 99 uniform simulations, all cores",
         lambda: hxpp.lhat_envelope(obs, nsim=99, seed=3)),
        ("`lhat_envelope` n = 1,000, 2,499 uniform simulations, all cores",
         lambda: hxpp.lhat_envelope(obs, nsim=2499, seed=2)),
        ("`lhat_envelope` n = 1,000, 2,499 uniform simulations, 1 thread",
         (lambda: hxpp.lhat_envelope(obs, nsim=2499, seed=2, threads=1), 1)),
    ]
    ctx = multiprocessing.get_context("spawn")
    with cf.ProcessPoolExecutor(args.workers, mp_context=ctx) as pool:
        hxpp.lhat_envelope(obs, nsim=args.workers, seed=3, executor=pool)  # start the workers
        cases.append((f"`lhat_envelope` n = 1,000, 99 uniform simulations, "
                      f"ProcessPoolExecutor({args.workers})",
                      lambda: hxpp.lhat_envelope(obs, nsim=99, seed=3, executor=pool)))
        rows = [(name, best(f, args.repeat)) for name, f in cases]
    print(f"Python {platform.python_version()}, {os.cpu_count()} cores, "
          f"load average {os.getloadavg()[0]:.1f}, best of {args.repeat}\n")
    print("| workload | time |\n|---|---|")
    for name, t in rows:
        print(f"| {name} | {t * 1e3:.0f} ms |")


if __name__ == "__main__":
    main()
