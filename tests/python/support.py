# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Python tests share: where the examples and the renderer are, and its pictures."""

import os
import subprocess

import numpy as np

EXAMPLES = os.environ.get(
    "KALEIDRA_EXAMPLES", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
RENDERER = os.environ.get("KALEIDRA_RENDER", "kaleidra-render")


def read_bitmap(path):
    """The pixels of a 24-bit bitmap as (H, W, 3) red, green, blue, rows top to bottom."""
    data = open(path, "rb").read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little")
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) & ~3
    rows = np.frombuffer(data, np.uint8, stride * abs(height), offset).reshape(abs(height), stride)
    picture = rows[:, : width * 3].reshape(abs(height), width, 3)[:, :, ::-1]
    return picture[::-1] if height > 0 else picture


def render(path, tmp_path, *options):
    """kaleidra-render's picture of a configuration, drawn into a bitmap and read back."""
    out = os.path.join(tmp_path, "rendered.bmp")
    subprocess.run([RENDERER, "--quiet", *options, str(path), out], check=True)
    return read_bitmap(out)
