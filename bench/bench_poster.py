#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Posters in tiles: kaleidra.distributed.poster of Clifford at growing sizes (by default
8192^2, 16384^2, 32768^2 and 65535^2) with a modest number of points, each on a fresh
LocalCluster, so that a worker's peak resident memory belongs to that poster alone. Prints,
for each size, the time, the tiles, each worker's peak resident memory and the client's,
and the file's size: a worker's and the client's peaks must not grow with the poster.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_poster.py [--sizes 8192,16384]
        [--points N] [--workers 3] [--threads 2] [--tile-cells N] [--out-dir DIR]

The poster goes into a temporary folder (or --out-dir, which must have room: a sparse
65535^2 poster is some tens of MB) and is removed afterwards.
"""

import argparse
import os
import resource
import sys
import tempfile
import time

import kaleidra
import kaleidra.distributed as kd
from dask.distributed import Client, LocalCluster


def peak_rss_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def reset_peak():
    # A worker forked from a larger process starts with that one's peak: Linux forgets it
    # when "5" is written to clear_refs, and VmHWM then counts from now.
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")
    return peak_mib()


def peak_mib():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="8192,16384,32768,65535")
    parser.add_argument("--points", type=int, default=10**7)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--tile-cells", type=int, default=kd.TILE_CELLS)
    parser.add_argument("--out-dir", default=None)
    parser.add_argument("--config", default=os.path.join(here, "..", "examples", "19-clifford.cfg"))
    a = parser.parse_args()
    c = kaleidra.load(a.config)
    sizes = [int(s) for s in a.sizes.split(",")]
    print(f"posters of {a.points:.3g} points of {c.procedure}, tiles of {a.tile_cells} cells, "
          f"{a.workers} workers x {a.threads} threads", flush=True)
    for size in sizes:
        with tempfile.TemporaryDirectory(dir=a.out_dir) as scratch, LocalCluster(
            n_workers=a.workers, threads_per_worker=a.threads, processes=True,
            dashboard_address=None, local_directory=scratch, silence_logs=40,
        ) as cluster, Client(cluster) as client:
            # Every worker has the module loaded before anything is timed or measured.
            client.run(lambda: __import__("kaleidra").hit_blocks(1, 1))
            before = client.run(reset_peak)
            path = os.path.join(scratch, "poster.png")
            t = time.perf_counter()
            kd.poster(c, size, a.points, client, path, seed=1, tile_cells=a.tile_cells)
            elapsed = time.perf_counter() - t
            peaks = client.run(peak_mib)
            megabytes = os.path.getsize(path) / 2**20
        tiles = len(kd.poster_tiles(size, a.tile_cells))
        print(f"{size}^2 ({size * size / 1e9:.2f} G pixels, {tiles} tiles): {elapsed:.1f} s, "
              f"file {megabytes:.1f} MiB", flush=True)
        for worker in sorted(peaks):
            print(f"  worker peak resident memory {peaks[worker]:.0f} MiB "
                  f"(at start {before[worker]:.0f} MiB)", flush=True)
        print(f"  client peak resident memory so far {peak_rss_mib():.0f} MiB; "
              f"the whole grid would be {size * size * 4 / 2**20:.0f} MiB of counts, "
              f"{size * size * 3 / 2**20:.0f} MiB of pixels", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
