#!/usr/bin/python3
# The renderer's --draft of Hopalong against a warm double-precision Numba renderer of the
# same independent orbits, side by side in one run: whole renderer runs and warm Numba
# calls taken in turn, on every core and on one, medians and ratios printed at the end.
#
#   bench/draft_vs_numba.py BUILD_DIR [--points N] [--size N] [--rounds R]
#
# Needs Debian's python3-numba (scripts/setup.sh --bench), run by Debian's python3. The Numba renderer does the
# draft's work: the extents of every orbit, the fit with the draft's margin, then the
# orbits again into a grid of hit counts for each thread, summed at the end.
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

try:
    import numba
    import numpy as np
except ImportError:
    sys.exit("draft_vs_numba: needs python3-numba (scripts/setup.sh --bench)")

# Hopalong as examples/02-hopalong-lace.cfg draws it, turned by pi/4 as the renderer turns it.
A, B, C = 0.4, 1.0, 0.0
X0, Y0 = 0.0, 0.0
THETA = math.pi / 4
SPREAD = 1e-9


@numba.njit(fastmath=False, cache=False)
def _hop_orbit(x, y, steps, cos_t, sin_t, box):
    for _ in range(steps):
        f = math.sqrt(abs(B * x - C))
        nx = y - (f if x > 0 else (-f if x < 0 else 0.0))
        y = A - x
        x = nx
        xr = x * cos_t + y * sin_t
        yr = -x * sin_t + y * cos_t
        if xr > box[0]:
            box[0] = xr
        if xr < box[1]:
            box[1] = xr
        if yr > box[2]:
            box[2] = yr
        if yr < box[3]:
            box[3] = yr


@numba.njit(fastmath=False, cache=False)
def _hop_plot(x, y, steps, cos_t, sin_t, ox, oy, scale, w, h, hist):
    for _ in range(steps):
        f = math.sqrt(abs(B * x - C))
        nx = y - (f if x > 0 else (-f if x < 0 else 0.0))
        y = A - x
        x = nx
        xr = x * cos_t + y * sin_t
        yr = -x * sin_t + y * cos_t
        px = (xr - ox) * scale + w / 2
        py = h / 2 - (yr - oy) * scale
        if 0 <= px < w and 0 <= py < h:
            hist[int(py), int(px)] += 1


@numba.njit(parallel=True, fastmath=False, cache=False)
def render(points, orbits, width, height):
    threads = numba.get_num_threads()
    steps = points // orbits
    cos_t, sin_t = math.cos(THETA), math.sin(THETA)
    boxes = np.zeros((orbits, 4))
    for j in numba.prange(orbits):
        _hop_orbit(X0 + j * SPREAD * (1 + abs(X0)), Y0, steps, cos_t, sin_t, boxes[j])
    mx, mn = boxes[:, 0].max(), boxes[:, 1].min()
    my, ny = boxes[:, 2].max(), boxes[:, 3].min()
    scale = 0.9 * height / max((mx - mn) * height / width, my - ny)
    ox, oy = (mx + mn) / 2, (my + ny) / 2
    hists = np.zeros((threads, height, width), np.uint32)
    for t in numba.prange(threads):
        for j in range(t, orbits, threads):
            _hop_plot(X0 + j * SPREAD * (1 + abs(X0)), Y0, steps, cos_t, sin_t, ox, oy, scale,
                      width, height, hists[t])
    out = np.zeros((height, width), np.uint32)
    for r in numba.prange(height):
        for t in range(threads):
            out[r] += hists[t, r]
    return out


def hopalong_config(points):
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "examples", "02-hopalong-lace.cfg")) as f:
        text = f.read()
    lines = ["points=%d" % points if l.startswith("points=") else l for l in text.splitlines()]
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--points", type=int, default=100_000_000)
    p.add_argument("--size", type=int, default=800)
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--orbits", type=int, default=1520, help="the Numba renderer's orbits")
    a = p.parse_args()
    renderer = os.path.join(a.build, "cli", "kaleidra-render")
    cores = numba.config.NUMBA_NUM_THREADS
    with tempfile.TemporaryDirectory() as folder:
        cfg = os.path.join(folder, "hopalong.cfg")
        with open(cfg, "w") as f:
            f.write(hopalong_config(a.points))
        out = os.path.join(folder, "draft.png")

        def draft(threads):
            start = time.perf_counter()
            subprocess.run([renderer, "--draft", "--quiet", "--size", str(a.size), "--threads",
                            str(threads), cfg, out], check=True)
            return time.perf_counter() - start

        def warm_numba(threads):
            numba.set_num_threads(threads)
            start = time.perf_counter()
            hist = render(a.points, a.orbits, a.size, a.size)
            elapsed = time.perf_counter() - start
            assert hist.sum() > 0
            return elapsed

        render(200_000, 8, 64, 64)  # compiles: the Numba figures below are warm
        figures = {k: [] for k in ("draft all", "numba all", "draft one", "numba one")}
        for _ in range(a.rounds):
            figures["draft all"].append(draft(cores))
            figures["numba all"].append(warm_numba(cores))
            figures["draft one"].append(draft(1))
            figures["numba one"].append(warm_numba(1))
    med = {k: statistics.median(v) for k, v in figures.items()}
    print("%d Hopalong points at %d x %d, %d cores, %d rounds (medians, seconds):" %
          (a.points, a.size, a.size, cores, a.rounds))
    for k, v in med.items():
        print("  %-10s %.3f   (min %.3f, max %.3f)" % (k, v, min(figures[k]), max(figures[k])))
    print("  draft all / draft one  = %.3f   (goal <= 0.25)" % (med["draft all"] / med["draft one"]))
    print("  draft all / numba all  = %.3f   (goal < 1)" % (med["draft all"] / med["numba all"]))
    print("  draft one / numba one  = %.3f   (goal <= 1.2)" % (med["draft one"] / med["numba one"]))


if __name__ == "__main__":
    main()
