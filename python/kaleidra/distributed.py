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

__all__ = ["hits", "hits_future", "frames", "batch", "poster", "poster_tiles", "TILE_CELLS"]

# Grids summed per task of the tree: a worker holds its inputs and one sum at a time.
_SPLIT_EVERY = 4


def _chunk_hits(c, points, size, seed, first, last, threads, window=None, view=None):
    if threads is None:  # one chunk a worker: all the threads of the one it runs on
        from dask.distributed import get_worker

        try:
            worker = get_worker()
        except ValueError:
            threads = 1
        else:
            state = getattr(worker, "state", None)
            threads = state.nthreads if state is not None else worker.nthreads
    return kaleidra.hits_of_blocks(c, points, size, seed, first, last, threads=threads,
                                   window=window, view=view)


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


def _tree(parts, combine):
    # A tree of sums on the cluster: Dask's ordering runs each sum as soon as its inputs are
    # there, on the worker that holds most of them.
    from dask import delayed

    while len(parts) > 1:
        parts = [
            delayed(combine, pure=True)(*parts[i : i + _SPLIT_EVERY])
            if len(parts[i : i + _SPLIT_EVERY]) > 1
            else parts[i]
            for i in range(0, len(parts), _SPLIT_EVERY)
        ]
    return parts[0]


def _hits_graph(c, points, size, seed, chunks, task_threads, window=None, view=None):
    from dask import delayed

    blocks = kaleidra.hit_blocks(points, size)
    chunks = max(1, min(int(chunks), max(blocks, 1)))
    # The configuration travels inside each task (a few hundred bytes of text), so a task
    # lost with its worker can always run again.
    parts = [
        delayed(_chunk_hits, pure=True)(c, points, size, seed, first, last, task_threads, window,
                                        view)
        for first, last in _chunk_bounds(blocks, chunks)
    ]
    return _tree(parts, _add_grids)


def hits_future(c, points, size, seed, client, chunks=None):
    """Submits hits() and returns its Future (for distributed.progress, wait, as_completed)."""
    size = _size_key(size)
    if size is None:
        size = c.size
    workers = max(1, len(client.nthreads()))
    threads = _cluster_threads(client)
    if chunks is None:
        # One chunk a worker, drawn on all its threads: the fewest grids to move and sum.
        chunks, task_threads = workers, None
    else:
        # A worker's threads shared among the tasks it runs at once.
        task_threads = max(1, threads // max(1, int(chunks)))
    return client.compute(_hits_graph(c, points, size, seed, chunks, task_threads))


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


# Cells of a poster's tile: a task holds the tile's counts, the bins of the block it draws
# and the tile's paint, some 16 to 20 bytes a cell (65 to 80 MiB, measured), whatever
# the poster's size.
TILE_CELLS = 1 << 22


def poster_tiles(size, tile_cells=TILE_CELLS):
    """The tiles poster() cuts a picture of `size` into: bands of whole rows, (top, rows)."""
    width, height = (size, size) if isinstance(size, int) else size
    rows = max(1, min(height, int(tile_cells) // width))
    return [(top, min(rows, height - top)) for top in range(0, height, rows)]


def _add_censuses(*censuses):
    return kaleidra.add_censuses(*censuses)


def _tile_census(hits):
    return kaleidra.hit_census(hits)


def _tile_picture(hits, c, census, height):
    return kaleidra.shade(hits, c, threads=1, census=census, picture_height=height)


# A tile of one chunk is counted and used in one task, so that its counts never wait in a
# worker's memory for the task that uses them.
def _counted_tile(c, points, size, seed, threads, window, view):
    blocks = kaleidra.hit_blocks(points, size)
    return _chunk_hits(c, points, size, seed, 0, blocks, threads, window, view)


def _counted_tile_census(c, points, size, seed, threads, window, view):
    return _tile_census(_counted_tile(c, points, size, seed, threads, window, view))


def _counted_tile_picture(c, points, size, seed, threads, window, view, census):
    hits = _counted_tile(c, points, size, seed, threads, window, view)
    return _tile_picture(hits, c, census, size[1])


def poster(c, size, points, client, path, seed=0, chunks=None, progress=False,
           tile_cells=TILE_CELLS):
    """A poster of `points` points, up to 65535 x 65535 pixels, drawn on the cluster in tiles.

    The picture is the density of independent orbits that hits(c, points, size, seed) sums,
    coloured as shade() colours it, written into path as a PNG that carries its
    configuration (loading it draws the exact picture again): byte for byte what
    write_shaded(c.hits(points, size, seed), c, path) writes, without anyone holding the
    whole grid. The picture is cut into tiles of whole rows of about tile_cells cells
    (poster_tiles()). A first pass counts each tile's hits and their census, summed on the
    cluster into the whole picture's; a second pass counts each tile again and colours it
    with that census; the client writes the tiles into the PNG in order as they come, a
    few at a time. So a worker holds a tile's memory for each task it runs (some 20 bytes a
    cell), the client a few tiles' pixels (3 bytes a cell), whatever the poster's size.
    The price: every tile steps all the orbits, twice. tile_cells trades one for the
    other: a poster of many points wants large tiles (2^26 cells: 64 tiles at 65535^2,
    about 1.3 GB a task), one of few points small ones.

    chunks: each tile's orbit blocks are split into this many tasks whose counts are
    summed (default 1; more helps a poster of few tiles and many points). Returns path.
    """
    from dask import delayed

    size = _size_key(size)
    if size is None:
        size = c.size
    width, height = (size, size) if isinstance(size, int) else size
    size = (width, height)
    tiles = poster_tiles(size, tile_cells)
    threads = _cluster_threads(client)
    chunks = max(1, int(chunks or 1))
    # Few tiles: their tasks share the cluster's threads; many: one thread each.
    task_threads = max(1, threads // (len(tiles) * chunks))

    # The view is fitted once, here, rather than in every tile's task.
    view = c.hit_view(size)

    def tile_hits(top, rows):
        return _hits_graph(c, points, size, seed, chunks, task_threads, (0, top, width, rows),
                           view)

    def tile_census(top, rows):
        if chunks == 1:
            return delayed(_counted_tile_census, pure=True)(
                c, points, size, seed, task_threads, (0, top, width, rows), view)
        return delayed(_tile_census, pure=True)(tile_hits(top, rows))

    def tile_picture(top, rows):
        if chunks == 1:
            return delayed(_counted_tile_picture, pure=True)(
                c, points, size, seed, task_threads, (0, top, width, rows), view, census)
        return delayed(_tile_picture, pure=True)(tile_hits(top, rows), c, census, height)

    # Opened first, so that a file that cannot be written fails before anything is drawn.
    with kaleidra.PosterFile(path, c, size) as out:
        counted = [tile_census(*tile) for tile in tiles]
        census_future = client.compute(_tree(counted, _add_censuses))
        if progress:
            from dask.distributed import progress as show

            show(census_future)
        census = client.scatter([census_future.result()], broadcast=True)[0]

        # The tiles coloured, a few more in flight than the cluster has threads: the rest
        # wait, so that finished tiles do not pile up on the workers or here.
        ahead = threads + max(1, len(client.nthreads()))
        pending = {}
        for i in range(len(tiles)):
            for j in range(len(pending) + i, min(len(tiles), i + ahead)):
                pending[j] = client.compute(tile_picture(*tiles[j]))
            out.write(pending.pop(i).result())
            if progress:
                print(f"\rposter: tile {i + 1} of {len(tiles)} written", end="", flush=True)
    if progress:
        print()
    return path
