# SPDX-License-Identifier: GPL-3.0-or-later
"""Kaleidra in Python: orbits of chaotic maps and flows as numpy arrays.

    import kaleidra
    c = kaleidra.load("19-clifford.cfg")     # a .cfg, .ini or a PNG written by Kaleidra
    picture = c.render(size=800)             # uint8 (800, 800, 3): kaleidra-render's pixels
    density = c.hits(10**8, size=800, seed=1)  # uint32 (800, 800): hits of independent orbits
    image = kaleidra.shade(density, c)       # coloured with the configuration's palette

kaleidra.distributed runs hits, animation frames, batches and posters on a Dask cluster.
A picture too large to hold (a poster, up to 65535 x 65535) is made in windows:
c.hits(..., window=(left, top, width, height)) counts one, hit_census() tells how many cells
hold each count, summed over the windows, shade(window, c, census=...) colours a window as
the whole picture, and PosterFile writes the windows' rows into one PNG as they come.
Failures raise kaleidra.ReadError or kaleidra.DrawError with the program's own messages
("Unable to read file.", "Overflow.", ...). Draws release the GIL; Ctrl+C stops one.
"""

from ._kaleidra import (
    Configuration,
    DrawError,
    Error,
    PosterFile,
    ReadError,
    hit_blocks,
    hit_census,
    hits_of_blocks,
    load,
    procedures,
    shade,
    write_shaded,
)

__all__ = [
    "add_censuses",
    "Configuration",
    "DrawError",
    "Error",
    "PosterFile",
    "ReadError",
    "hit_blocks",
    "hit_census",
    "hits_of_blocks",
    "load",
    "procedures",
    "shade",
    "write_shaded",
]


def add_censuses(*censuses):
    """The census of a picture from the hit_census() of its windows: the cells of equal
    counts added up. Each census is (values, cells), values in increasing order."""
    import numpy as np

    values = np.concatenate([np.asarray(v, np.uint32) for v, _ in censuses])
    cells = np.concatenate([np.asarray(n, np.uint64) for _, n in censuses])
    order = np.argsort(values, kind="stable")
    values, cells = values[order], cells[order]
    if len(values) == 0:
        return values, cells
    starts = np.flatnonzero(np.r_[True, values[1:] != values[:-1]])
    return values[starts], np.add.reduceat(cells, starts)
