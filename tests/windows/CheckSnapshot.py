#!/usr/bin/python3
"""Checks a snapshot of the editor: the window's size, and a picture rather than a blank."""
import sys

from PIL import Image

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
image = Image.open(path).convert("RGB")
if image.size != (width, height):
    sys.exit(f"{path}: {image.size[0]} x {image.size[1]}, not {width} x {height}")
colours = image.getcolors(maxcolors=1 << 20)
if colours is not None and len(colours) < 200:
    sys.exit(f"{path}: only {len(colours)} colours, the editor did not draw")
print(f"{path}: {width} x {height}, a drawn editor")
