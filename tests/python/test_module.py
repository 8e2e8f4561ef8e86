# SPDX-License-Identifier: GPL-3.0-or-later
"""The kaleidra module against the renderer: configurations, exact pictures, hit counts."""

import os
import pickle
import signal
import sys
import threading

import numpy as np
import pytest

import kaleidra

from support import EXAMPLES, render

CLIFFORD = os.path.join(EXAMPLES, "19-clifford.cfg")


@pytest.mark.parametrize(
    "example", ["02-hopalong-lace.cfg", "06-kam-torus-swirl.cfg", "07-lorenz-two-lobe.cfg",
                "17-icon-trefoil.cfg", "19-clifford.cfg", "28-thomas.cfg"])
def test_render_gives_the_renderers_pixels(example, tmp_path):
    c = kaleidra.load(os.path.join(EXAMPLES, example))
    # A quick draw of each family: fewer points, the rest as the example has it.
    if isinstance(c.points, int) and c.points > 30000:
        c.points = 30000
    path = tmp_path / example
    c.save(str(path))
    c = kaleidra.load(str(path))
    picture = c.render(size=(150, 110))
    assert picture.dtype == np.uint8 and picture.shape == (110, 150, 3)
    assert np.array_equal(picture, render(path, tmp_path, "--size", "150x110"))
    # A configuration that travelled as its text draws the same picture.
    assert np.array_equal(pickle.loads(pickle.dumps(c)).render(size=(150, 110)), picture)


def test_configuration_reads_and_writes_its_values(tmp_path):
    c = kaleidra.Configuration()
    assert c.procedure == "Hopalong"
    c.procedure = "clifford1"
    assert c.procedure == "Clifford"
    assert set(c.fields) == {"x", "y", "a", "b", "c", "d"}
    c.fields = {"a": -1.7, "b": "1.3"}
    assert c.fields["a"] == "-1.7" and c.fields["b"] == "1.3"
    c.points = 20000
    c.size = (64, 48)
    c.palette = "FF0000, 0|0000FF, 1|000000"
    assert (c.points, c.size, c.palette) == (20000, (64, 48), "FF0000, 0|0000FF, 1|000000")
    saved = tmp_path / "mine.cfg"
    c.save(str(saved))
    again = kaleidra.load(str(saved))
    # A file holds the width alone; a pickled configuration keeps both.
    assert (again.procedure, again.fields, again.points, again.size, again.palette) == (
        c.procedure, c.fields, c.points, (64, 64), c.palette)
    assert np.array_equal(again.render(), render(str(saved), tmp_path))
    assert pickle.loads(pickle.dumps(c)).size == (64, 48)
    assert np.array_equal(c.render(), render(str(saved), tmp_path, "--size", "64x48"))
    # A render's options leave the configuration as it was.
    c.render(size=32, points=100)
    assert (c.points, c.size) == (20000, (64, 48))
    with pytest.raises(KeyError):
        c.fields = {"theta": 1}
    with pytest.raises(ValueError):
        c.procedure = "no such thing"


def test_a_kaleidra_png_loads_as_its_configuration(tmp_path):
    png = tmp_path / "clifford.png"
    c = kaleidra.load(CLIFFORD)
    c.points = 20000
    c.write(str(png), size=90)
    c = kaleidra.load(str(png))
    assert c.procedure == "Clifford" and c.size == (90, 90)
    assert np.array_equal(c.render(), render(png, tmp_path))


def test_failures_raise_the_programs_messages(tmp_path):
    with pytest.raises(kaleidra.ReadError, match=r"^Unable to read file\.$"):
        kaleidra.load(str(tmp_path / "missing.cfg"))
    junk = tmp_path / "junk.cfg"
    junk.write_text("[Name]\nprocedureIndex=999\n")
    with pytest.raises(kaleidra.ReadError, match=r"^Unable to read file\.$"):
        kaleidra.load(str(junk))
    c = kaleidra.load(CLIFFORD)
    c.fields = {"a": "nonsense"}
    with pytest.raises(kaleidra.DrawError, match=r"^Invalid parameter\.$"):
        c.render(size=40)
    with pytest.raises(kaleidra.DrawError, match=r"^Invalid parameter\.$"):
        c.hits(1000, 40, seed=1)
    c = kaleidra.Configuration()
    c.procedure = "Hopalong"
    c.fields = {"a": "1e4000"}
    with pytest.raises(kaleidra.DrawError, match=r"^Overflow\.$"):
        c.render(size=40)


@pytest.mark.parametrize(
    "example", ["19-clifford.cfg", "02-hopalong-lace.cfg", "07-lorenz-two-lobe.cfg",
                "17-icon-trefoil.cfg"])
def test_hits_are_deterministic_for_a_seed_at_any_thread_count(example):
    c = kaleidra.load(os.path.join(EXAMPLES, example))
    c.points = 20000  # the view's orbit
    points = 5 * 65536 + 12345  # six blocks, the last one short
    one = c.hits(points, size=(80, 60), seed=7, threads=1)
    assert one.shape == (60, 80) and np.issubdtype(one.dtype, np.integer)
    assert np.array_equal(one, c.hits(points, size=(80, 60), seed=7, threads=5))
    # The sum over any split of the blocks is the whole.
    assert kaleidra.hit_blocks(points, (80, 60)) == 6
    parts = [kaleidra.hits_of_blocks(c, points, (80, 60), 7, a, b) for a, b in [(0, 1), (1, 4), (4, 6)]]
    assert np.array_equal(sum(p.astype(np.uint64) for p in parts), one)
    # Most points land in the fitted view; another seed gives other orbits.
    assert 0.5 * points < one.sum() <= points
    assert not np.array_equal(one, c.hits(points, size=(80, 60), seed=8))


def test_a_window_of_the_hits_is_coloured_as_the_whole_picture(tmp_path):
    # Tiles of a picture too large to hold: each window counts the whole grid's cells
    # there, and coloured with the whole picture's census gives its pixels.
    c = kaleidra.load(os.path.join(EXAMPLES, "17-icon-trefoil.cfg"))
    c.points = 20000
    points, size = 3 * 65536 + 5, (70, 45)
    whole = c.hits(points, size, seed=4, threads=2)
    values, cells = kaleidra.hit_census(whole)
    assert values.dtype == np.uint32 and cells.dtype == np.uint64 and cells.sum() == 70 * 45
    assert np.array_equal(np.repeat(values, cells.astype(np.int64)), np.sort(whole, axis=None))
    bands = [(0, 20), (20, 1), (21, 30)]  # the last cut at the grid's edge
    parts = [c.hits(points, size, seed=4, threads=3, window=(0, top, 70, n)) for top, n in bands]
    assert np.array_equal(np.concatenate(parts), whole)
    assert np.array_equal(c.hits(points, size, seed=4, window=(9, 8, 20, 30)), whole[8:38, 9:29])
    # A view fitted once gives the same counts without fitting again.
    view = c.hit_view(size)
    assert len(view) == 3 and view[0] > 0
    assert np.array_equal(c.hits(points, size, seed=4, window=(0, 20, 70, 1), view=view), parts[1])
    assert all(np.array_equal(a, b) for a, b in zip(
        kaleidra.add_censuses(*map(kaleidra.hit_census, parts)), (values, cells)))
    shaded = [kaleidra.shade(p, c, census=(values, cells), picture_height=45) for p in parts]
    assert np.array_equal(np.concatenate(shaded), kaleidra.shade(whole, c))

    # The poster file writes those rows, as they come, as write_shaded writes the whole.
    with kaleidra.PosterFile(str(tmp_path / "poster.png"), c, size) as out:
        for rows in shaded:
            out.write(rows)
        assert out.rows_written == 45
    kaleidra.write_shaded(whole, c, str(tmp_path / "whole.png"))
    assert (tmp_path / "poster.png").read_bytes() == (tmp_path / "whole.png").read_bytes()
    # A poster short of rows is refused and leaves nothing, nor does one left by an error.
    unfinished = kaleidra.PosterFile(str(tmp_path / "short.png"), c, size)
    unfinished.write(shaded[0])
    with pytest.raises(ValueError, match="25 rows to go"):
        unfinished.commit()
    with pytest.raises(ValueError, match="More rows"):
        unfinished.write(np.concatenate(shaded))
    del unfinished
    with pytest.raises(RuntimeError):
        with kaleidra.PosterFile(str(tmp_path / "failed.png"), c, size) as out:
            out.write(shaded[0])
            raise RuntimeError("stopped")
    assert sorted(os.listdir(tmp_path)) == ["poster.png", "whole.png"]
    # A folder that cannot be written is refused at once, not after the last row.
    with pytest.raises(OSError):
        kaleidra.PosterFile(str(tmp_path / "missing" / "poster.png"), c, size)


def test_blocks_grow_with_the_grid():
    # Filling a block's grid stays cheap beside its orbits.
    assert kaleidra.hit_blocks(10**9, 100) == 128
    assert kaleidra.hit_blocks(10**9, 4000) == 32
    assert kaleidra.hit_blocks(5 * 65536 + 12345, 1000) == 1


def test_shade_colours_hits_as_the_program_paints_them():
    c = kaleidra.load(CLIFFORD)
    hits = np.zeros((30, 40), np.uint32)
    hits[10:20, 5:35] = np.arange(300, dtype=np.uint32).reshape(10, 30) % 7
    image = kaleidra.shade(hits, c)
    assert image.shape == (30, 40, 3) and image.dtype == np.uint8
    background = image[0, 0]
    assert (image[hits == 0] == background).all()
    assert not (image[hits > 0] == background).all(axis=1).any()
    # More hits, brighter or at least other colours: the same count the same colour.
    for n in range(1, 7):
        colours = np.unique(image[hits == n], axis=0)
        assert len(colours) == 1
    # The configuration's density curve shapes the colours.
    def with_density(curve):
        lines = [("densityCurve=" + curve) if l.startswith("densityCurve=") else
                 ("density=True" if l.startswith("density=") else l) for l in c.text.splitlines()]
        return kaleidra.Configuration.from_text("\n".join(lines) + "\n")
    spread = np.minimum(np.arange(30 * 40, dtype=np.uint32).reshape(30, 40) ** 2, 10**6)
    curves = [kaleidra.shade(spread, with_density(curve)) for curve in ("log", "gamma", "equalize")]
    assert not np.array_equal(curves[0], curves[1]) and not np.array_equal(curves[0], curves[2])


def test_ctrl_c_stops_a_draw():
    c = kaleidra.load(CLIFFORD)
    c.points = 250_000_000  # minutes of drawing
    started = threading.Event()
    sender = threading.Thread(target=lambda: (started.wait(), os.kill(os.getpid(), signal.SIGINT)))
    sender.start()
    # The main thread keeps the GIL until the draw lets it go: the signal comes during it.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(100)
    try:
        with pytest.raises(KeyboardInterrupt):
            started.set()
            c.render(size=50)
    finally:
        sys.setswitchinterval(interval)
        sender.join()
