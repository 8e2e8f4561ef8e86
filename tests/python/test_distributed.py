# SPDX-License-Identifier: GPL-3.0-or-later
"""kaleidra.distributed on a LocalCluster of two worker processes."""

import os
import signal
import subprocess

import numpy as np
import pytest

import kaleidra
import kaleidra.distributed as kd

from support import EXAMPLES, RENDERER

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    scratch = tmp_path_factory.mktemp("dask")
    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=2, processes=True, dashboard_address=None,
        local_directory=str(scratch), silence_logs=50,
    ) as cluster, distributed.Client(cluster) as c:
        yield c


def clifford(points=20000):
    c = kaleidra.load(os.path.join(EXAMPLES, "19-clifford.cfg"))
    c.points = points
    return c


POINTS = 7 * 65536 + 999  # eight blocks, the last one short


@pytest.mark.parametrize("chunks", [1, 2, 5])
def test_hits_on_the_cluster_are_the_local_hits(client, chunks):
    c = clifford()
    local = c.hits(POINTS, (70, 50), seed=3)
    assert np.array_equal(kd.hits(c, POINTS, (70, 50), 3, client, chunks=chunks), local)


def test_frames_are_the_renderers(client, tmp_path):
    c = kaleidra.load(os.path.join(EXAMPLES, "07-lorenz-two-lobe.cfg"))
    c.points = 20000
    source = tmp_path / "turning.cfg"
    c.save(str(source))
    ours, theirs = tmp_path / "ours", tmp_path / "theirs"
    theirs.mkdir()
    written = kd.frames(c, 3, 60, client, str(ours), start=2)
    subprocess.run([RENDERER, "--quiet", "--size", "60", "--frames", "3", "--from", "2",
                    str(source), str(theirs / "frame-%05d.png")], check=True)
    assert [os.path.basename(p) for p in written] == [f"frame-{k:05d}.png" for k in (2, 3, 4)]
    frames = [open(p, "rb").read() for p in written]
    assert frames == [open(theirs / os.path.basename(p), "rb").read() for p in written]
    assert len(set(frames)) == 3  # the view turns from frame to frame
    assert sorted(os.listdir(ours)) == sorted(os.listdir(theirs))  # no temporary left


def test_batch_and_poster(client, tmp_path):
    one, two = tmp_path / "one.cfg", tmp_path / "two.cfg"
    clifford().save(str(one))
    hopalong = kaleidra.Configuration()
    hopalong.points = 5000
    hopalong.save(str(two))
    written = kd.batch([str(one), str(two)], client, str(tmp_path / "out"), size=40)
    for source, out in zip([one, two], written):
        expected = tmp_path / "expected.png"
        subprocess.run([RENDERER, "--quiet", "--size", "40", str(source), str(expected)], check=True)
        assert open(out, "rb").read() == open(expected, "rb").read()

    c = clifford()
    path = str(tmp_path / "poster.png")
    kd.poster(c, (90, 70), POINTS, client, path, seed=5, chunks=3)
    density = c.hits(POINTS, (90, 70), 5)
    poster = kaleidra.load(path)  # it carries its configuration
    assert poster.procedure == "Clifford" and poster.fields == c.fields
    shaded = tmp_path / "shaded.png"
    kaleidra.write_shaded(density, c, str(shaded))
    assert open(path, "rb").read() == open(shaded, "rb").read()


def with_text(c, **values):
    """c with some of its .cfg keys replaced."""
    lines = [f"{k}={values[k]}" if (k := line.split("=", 1)[0]) in values else line
             for line in c.text.splitlines()]
    changed = kaleidra.Configuration.from_text("\n".join(lines) + "\n")
    changed.size = c.size
    return changed


@pytest.mark.parametrize("colouring, size, chunks", [
    ({}, (90, 70), 1),                                   # equalized ranks
    ({"histogram": "False"}, (90, 70), 2),               # plain ranks
    ({"density": "True", "densityCurve": "equalize"}, (90, 70), 1),
    ({"density": "True", "densityCurve": "log"}, (64, 1), 1),  # one row: all background
])
def test_a_poster_in_tiles_is_the_whole_pictures_shade(client, tmp_path, colouring, size, chunks):
    c = with_text(clifford(), **colouring)
    tiles = kd.poster_tiles(size, tile_cells=size[0] * 9)
    assert len(tiles) == (8 if size[1] == 70 else 1) and tiles[-1][1] == size[1] - 9 * (len(tiles) - 1)
    path = tmp_path / "poster.png"
    kd.poster(c, size, POINTS, client, str(path), seed=5, chunks=chunks, tile_cells=size[0] * 9)
    kaleidra.write_shaded(c.hits(POINTS, size, 5), c, str(tmp_path / "whole.png"))
    assert path.read_bytes() == (tmp_path / "whole.png").read_bytes()
    assert sorted(os.listdir(tmp_path)) == ["poster.png", "whole.png"]  # no temporary left


def test_a_failing_configuration_raises_on_the_client(client, tmp_path):
    c = clifford()
    c.fields = {"b": "not a number"}
    with pytest.raises(kaleidra.DrawError, match=r"^Invalid parameter\.$"):
        kd.hits(c, POINTS, 40, 1, client, chunks=2)
    with pytest.raises(kaleidra.DrawError, match=r"^Invalid parameter\.$"):
        kd.frames(c, 2, 40, client, str(tmp_path / "frames"))
    assert not os.path.exists(tmp_path / "frames") or not os.listdir(tmp_path / "frames")
    with pytest.raises(kaleidra.ReadError):
        kd.batch([str(tmp_path / "missing.cfg")], client, str(tmp_path / "out"))
    with pytest.raises(kaleidra.DrawError, match=r"^Invalid parameter\.$"):
        kd.poster(c, 40, POINTS, client, str(tmp_path / "poster.png"), tile_cells=400)
    assert not os.path.exists(tmp_path / "poster.png")


def test_a_worker_killed_mid_run_costs_a_recomputation(client):
    c = clifford()
    points = 10**8  # 128 blocks, some seconds of work for four threads
    local = c.hits(points, (60, 60), seed=11)
    future = kd.hits_future(c, points, (60, 60), 11, client, chunks=16)
    # Once some worker holds a finished chunk, that worker dies with it: the chunk and
    # whatever ran there must be drawn again elsewhere. Each look is a round trip to the
    # scheduler.
    victim = None
    while victim is None and not future.done():
        victim = next((w for w, keys in client.has_what().items() if keys), None)
    assert victim is not None and not future.done(), "no chunk finished before the result"
    pid = client.run(os.getpid, workers=[victim])[victim]
    os.kill(pid, signal.SIGKILL)
    assert np.array_equal(future.result(timeout=300), local)
