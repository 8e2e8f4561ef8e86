#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Hit counts of 10^9 Clifford points at 4000 x 4000: a LocalCluster of 3 workers with 5
threads each against one process on 15 threads, run in turns so that both see the same
machine. Prints each run, the medians, the efficiency (one process's time over the
cluster's) and each worker's peak resident memory; checks the arrays are the same.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_dask_hits.py [--points N] [--size N]
"""

import argparse
import os
import resource
import statistics
import sys
import tempfile
import time

import kaleidra
import kaleidra.distributed as kd
from dask.distributed import Client, LocalCluster


def peak_rss_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--points", type=int, default=10**9)
    parser.add_argument("--size", type=int, default=4000)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--threads", type=int, default=5)
    parser.add_argument("--chunks", type=int, default=None)
    parser.add_argument("--config", default=os.path.join(here, "..", "examples", "19-clifford.cfg"))
    a = parser.parse_args()
    c = kaleidra.load(a.config)
    total = a.workers * a.threads
    print(f"{a.points:.3g} points of {c.procedure} at {a.size}^2, "
          f"{kaleidra.hit_blocks(a.points, a.size)} blocks; {a.workers} workers x {a.threads} threads "
          f"against one process on {total} threads", flush=True)
    with tempfile.TemporaryDirectory() as scratch, LocalCluster(
        n_workers=a.workers, threads_per_worker=a.threads, processes=True,
        dashboard_address=None, local_directory=scratch, silence_logs=40,
    ) as cluster, Client(cluster) as client:
        # Every worker has the module loaded before anything is timed.
        kd.hits(c, 1 << 16, 64, 0, client, chunks=a.workers * a.threads)
        local_times, cluster_times = [], []
        reference = None
        for r in range(a.repeats):
            t = time.perf_counter()
            local = c.hits(a.points, a.size, seed=1, threads=total)
            local_times.append(time.perf_counter() - t)
            del local
            t = time.perf_counter()
            spread = kd.hits(c, a.points, a.size, 1, client, chunks=a.chunks)
            cluster_times.append(time.perf_counter() - t)
            if reference is None:
                reference = c.hits(a.points, a.size, seed=1, threads=total)
                assert (spread == reference).all(), "the cluster's array differs"
            del spread
            print(f"run {r + 1}: one process {local_times[-1]:.2f} s, "
                  f"cluster {cluster_times[-1]:.2f} s", flush=True)
        peaks = client.run(peak_rss_mib)
    one, many = statistics.median(local_times), statistics.median(cluster_times)
    print(f"median: one process {one:.2f} s ({a.points / one / 1e6:.0f} M points/s), "
          f"cluster {many:.2f} s ({a.points / many / 1e6:.0f} M points/s)")
    print(f"efficiency (one process's time / the cluster's): {one / many:.2f}")
    for worker, peak in sorted(peaks.items()):
        print(f"peak resident memory of {worker}: {peak:.0f} MiB")
    print(f"grid: {a.size * a.size * 4 / 2**20:.0f} MiB; "
          f"this process's peak: {peak_rss_mib():.0f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
