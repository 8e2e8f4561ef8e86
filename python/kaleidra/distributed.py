# SPDX-License-Identifier: GPL-3.0-or-later
"""Kaleidra on a Dask cluster: hit counts, animation frames, batches and posters.

Every function takes a dask.distributed.Client: a LocalCluster on a laptop, or a
dask-scheduler with dask-worker processes on other hosts (see the help page "Python and
Dask"). Tasks are plain Dask tasks: a worker that dies has its tasks run again elsewhere,
and the dashboard, distributed.progress() and the futures show their progress.

    from dask.distributed import Client, LocalCluster
    import kaleidra, kaleidra.distributed as kd
    client = Client(LocalCluster(n_workers=3, threads_per_worker=5))
    c = kaleidra.load("19-clifford.cfg")
    density = kd.hits(c, 10**9, 4000, seed=1, client=client)   # == c.hits(10**9, 4000, 1)
"""

import os

import numpy as np

import kaleidra

__all__ = ["hits", "hits_future", "frames", "batch", "poster"]

# Grids summed per task of the tree: a worker holds its inputs and one sum at a time.
_SPLIT_EVERY = 4


def _chunk_hits(c, points, size, seed, first, last, threads):
    if threads is None:  # one chunk a worker: all the threads of the one it runs on
        from dask.distributed import get_worker

        try:
            worker = get_worker()
        except ValueError:
            threads = 1
        else:
            state = getattr(worker, "state", None)
            threads = state.nthreads if state is not None else worker.nthreads
    return kaleidra.hits_of_blocks(c, points, size, seed, first, last, threads=threads)


def _add_grids(*grids):
    total = np.add(grids[0], grids[1])
    # An unsigned sum that wrapped is smaller than what was added.
    wrapped = bool((total < grids[1]).any())
    for grid in grids[2:]:
        np.add(total, grid, out=total)
        wrapped = wrapped or bool((total < grid).any())
    if wrapped:
        raise kaleidra.DrawError("Overflow.")
    return total


def _chunk_bounds(blocks, chunks):
    return [(i * blocks // chunks, (i + 1) * blocks // chunks) for i in range(chunks)]


def _cluster_threads(client):
    return max(1, sum(client.nthreads().values()))


def _size_key(size):
    return size if size is None or isinstance(size, int) else tuple(size)


def hits_future(c, points, size, seed, client, chunks=None):
    """Submits hits() and returns its Future (for distributed.progress, wait, as_completed)."""
    from dask import delayed

    size = _size_key(size)
    if size is None:
        size = c.size
    blocks = kaleidra.hit_blocks(points, size)
    workers = max(1, len(client.nthreads()))
    threads = _cluster_threads(client)
    if chunks is None:
        # One chunk a worker, drawn on all its threads: the fewest grids to move and sum.
        chunks, task_threads = workers, None
    else:
        # A worker's threads shared among the tasks it runs at once.
        task_threads = max(1, threads // max(1, int(chunks)))
    chunks = max(1, min(int(chunks), max(blocks, 1)))
    # The configuration travels inside each task (a few hundred bytes of text), so a task
    # lost with its worker can always run again.
    parts = [
        delayed(_chunk_hits, pure=True)(c, points, size, seed, first, last, task_threads)
        for first, last in _chunk_bounds(blocks, chunks)
    ]
    # A tree of sums on the cluster: Dask's ordering runs each sum as soon as its inputs are
    # there, on the worker that holds most of them.
    while len(parts) > 1:
        parts = [
            delayed(_add_grids, pure=True)(*parts[i : i + _SPLIT_EVERY])
            if len(parts[i : i + _SPLIT_EVERY]) > 1
            else parts[i]
            for i in range(0, len(parts), _SPLIT_EVERY)
        ]
    return client.compute(parts[0])


def hits(c, points, size, seed, client, chunks=None, progress=False):
    """The hit counts c.hits(points, size, seed) gives, drawn on the cluster.

    The orbit blocks of c.hits are split into `chunks` ranges (default: one per worker,
    drawn on its threads), each drawn by one task, and the grids are summed
    on the cluster by a tree reduction, so no worker holds more than a few grids. The
    array is the same at any chunk and worker count. progress=True shows distributed.progress() while it runs.
    """
    future = hits_future(c, points, size, seed, client, chunks)
    if progress:
        from dask.distributed import progress as show

        show(future)
    return future.result()


def _write_picture(c, path, size, frame):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    c.write(path, size=size, frame=frame, threads=1)
    return path


def _gather(futures, client, progress):
    if progress:
        from dask.distributed import progress as show

        show(futures)
    return client.gather(futures)


def frames(c, frames, size, client, out_dir, start=1, pattern="frame-%05d.png", progress=False):
    """Draws animation frames start ... start + frames - 1 on the workers.

    Frame k is byte for byte what `kaleidra-render --frames N --from START` writes for it
    (the configuration after k ticks of its animation), written into out_dir under
    pattern % k through a temporary file renamed into place. out_dir must be a folder the
    workers can write (a shared folder on a cluster). Returns the paths in frame order.
    """
    size = _size_key(size)
    paths = [os.path.join(out_dir, pattern % k) for k in range(start, start + frames)]
    futures = [
        client.submit(_write_picture, c, path, size, k, pure=False)
        for k, path in zip(range(start, start + frames), paths)
    ]
    return _gather(futures, client, progress)


def batch(paths, client, out_dir, size=None, progress=False):
    """Draws each configuration (.cfg, .ini or Kaleidra PNG) into out_dir/NAME.png, as
    `kaleidra-render --out-dir` does. The files are read here, on the client; a file that
    cannot be read raises ReadError before anything is drawn. Returns the paths written."""
    size = _size_key(size)
    configurations = []
    for path in paths:
        try:
            configurations.append(kaleidra.load(path))
        except kaleidra.ReadError as e:
            raise kaleidra.ReadError(f"{path}: {e}") from None
    outputs = [
        os.path.join(out_dir, os.path.splitext(os.path.basename(p))[0] + ".png") for p in paths
    ]
    futures = [
        client.submit(_write_picture, c, out, size, 0, pure=False)
        for c, out in zip(configurations, outputs)
    ]
    return _gather(futures, client, progress)


def poster(c, size, points, client, path, seed=0, chunks=None, progress=False):
    """A poster of `points` points: the density of independent orbits summed on the cluster
    as hits() sums it, coloured as shade() colours it and written into path as a PNG that
    carries its configuration (loading it draws the exact picture again). Each worker's
    memory is bounded by its chunks' grids; the client holds the summed grid (4 bytes a
    pixel) while the PNG is written row by row."""
    grid = hits(c, points, size, seed, client, chunks=chunks, progress=progress)
    kaleidra.write_shaded(grid, c, path)
    return path
