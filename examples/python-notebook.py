# SPDX-License-Identifier: GPL-3.0-or-later
# %% [markdown]
# # Kaleidra in Python, then on a Dask cluster
#
# A notebook in plain Python: each `# %%` starts a cell (Jupyter, VS Code and Spyder run
# them one by one), and `/usr/bin/python3 examples/python-notebook.py` runs them all.
# In a built tree, put the module on the path first: `PYTHONPATH=build/python`.

# %%
import os
import tempfile

import numpy as np

import kaleidra

here = os.path.dirname(os.path.abspath(__file__))
out = tempfile.mkdtemp(prefix="kaleidra-notebook-")
c = kaleidra.load(os.path.join(here, "19-clifford.cfg"))
print(c.procedure, c.fields, c.points, c.size)

# %% [markdown]
# ## The exact picture
# `render` gives the pixels `kaleidra-render --size 400` writes, as a numpy array.

# %%
picture = c.render(size=400)
print(picture.shape, picture.dtype, "mean colour", picture.reshape(-1, 3).mean(axis=0).round(1))

# %% [markdown]
# ## Changing a configuration
# Fields are texts by their labels; numbers are welcome. `save` writes a `.cfg`.

# %%
c.fields = {"a": -1.7, "b": 1.3, "c": -0.1, "d": -1.21}
c.save(os.path.join(out, "my-clifford.cfg"))
print(kaleidra.load(os.path.join(out, "my-clifford.cfg")).fields)

# %% [markdown]
# ## Density of independent orbits, and shading it yourself
# `hits` counts where many independent orbits land: the same array for a seed on any
# number of threads. `shade` colours it with the configuration's palette; numpy does the
# rest (here a log curve of our own, coloured through the palette).

# %%
density = c.hits(20_000_000, size=600, seed=1)
print("cells hit:", np.count_nonzero(density), "most hits in a cell:", density.max())
image = kaleidra.shade(density, c)
logged = np.log1p(density.astype(np.float64))
mine = kaleidra.shade(np.round(logged / logged.max() * 1000).astype(np.uint32), c)
kaleidra.write_shaded(density, c, os.path.join(out, "density.png"))

# %% [markdown]
# ## The same on a Dask cluster
# A LocalCluster uses this machine's cores; a `Client` of a `dask-scheduler` uses other
# machines unchanged (see the help page "Python and Dask"). Here its workers are threads of
# this process (the draws let the GIL go): worker processes, Dask's default, start by
# importing the script again, which a script guards with `if __name__ == "__main__":` and
# a notebook need not.

# %%
from dask.distributed import Client, LocalCluster

import kaleidra.distributed as kd

with LocalCluster(
    n_workers=2, threads_per_worker=2, processes=False, dashboard_address=None
) as cluster, Client(cluster) as client:
    spread = kd.hits(c, 20_000_000, 600, 1, client, chunks=8)
    print("same array as on this machine:", np.array_equal(spread, density))
    turning = kaleidra.load(os.path.join(here, "07-lorenz-two-lobe.cfg"))
    frames = kd.frames(turning, 4, 320, client, os.path.join(out, "frames"))
    print("frames:", [os.path.basename(f) for f in frames])
    # A poster in tiles of whole rows: neither a worker nor this process holds it whole,
    # which is what lets it grow to 65535 x 65535.
    kd.poster(c, 1200, 50_000_000, client, os.path.join(out, "poster.png"), seed=2)

# %% [markdown]
# ## A poster by hand, window by window
# What `kd.poster` does, here on this machine: count each band of rows for the census of
# the whole picture, then count it again and colour it with that census, writing the rows
# into the PNG as they come. The file is the one `write_shaded` writes of the whole array.

# %%
size, bands = (600, 600), [(top, 150) for top in range(0, 600, 150)]
census = kaleidra.add_censuses(*[
    kaleidra.hit_census(c.hits(20_000_000, size, seed=1, window=(0, top, 600, rows)))
    for top, rows in bands])
with kaleidra.PosterFile(os.path.join(out, "by-hand.png"), c, size) as poster:
    for top, rows in bands:
        band = c.hits(20_000_000, size, seed=1, window=(0, top, 600, rows))
        poster.write(kaleidra.shade(band, c, census=census, picture_height=600))
kaleidra.write_shaded(density, c, os.path.join(out, "whole.png"))
def read(name):
    with open(os.path.join(out, name), "rb") as f:
        return f.read()


print("the poster by hand is the whole picture's file:", read("by-hand.png") == read("whole.png"))

print("files in", out, ":", sorted(os.listdir(out)))
