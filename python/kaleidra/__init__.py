# SPDX-License-Identifier: GPL-3.0-or-later
"""Kaleidra in Python: orbits of chaotic maps and flows as numpy arrays.

    import kaleidra
    c = kaleidra.load("19-clifford.cfg")     # a .cfg, .ini or a PNG written by Kaleidra
    picture = c.render(size=800)             # uint8 (800, 800, 3): kaleidra-render's pixels
    density = c.hits(10**8, size=800, seed=1)  # uint32 (800, 800): hits of independent orbits
    image = kaleidra.shade(density, c)       # coloured with the configuration's palette

kaleidra.distributed runs hits, animation frames, batches and posters on a Dask cluster.
Failures raise kaleidra.ReadError or kaleidra.DrawError with the program's own messages
("Unable to read file.", "Overflow.", ...). Draws release the GIL; Ctrl+C stops one.
"""

from ._kaleidra import (
    Configuration,
    DrawError,
    Error,
    ReadError,
    hit_blocks,
    hits_of_blocks,
    load,
    procedures,
    shade,
    write_shaded,
)

__all__ = [
    "Configuration",
    "DrawError",
    "Error",
    "ReadError",
    "hit_blocks",
    "hits_of_blocks",
    "load",
    "procedures",
    "shade",
    "write_shaded",
]
