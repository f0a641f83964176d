#!/usr/bin/env python3
"""Writes the effect pictures under assets/resources/sprites/effects: the ring of hit and death
bursts and the scan lines of the old-television flicker. No dependencies beyond Python."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "resources", "sprites", "effects")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def ring(x, y, size=128, outer=0.48, thickness=0.09):
    # White ring, antialiased over one pixel on both edges; colour comes from the particles.
    c = (size - 1) / 2
    r = math.hypot(x - c, y - c) / size
    edge = 1 / size
    a = min(max((outer - r) / edge, 0), 1) * min(max((r - (outer - thickness)) / edge, 0), 1)
    return (255, 255, 255, round(255 * a))


def scanlines(x, y):
    # A dark line every third row, a faint light one between: reads as an old screen at any size.
    if y % 3 == 0:
        return (10, 14, 20, 150)
    if y % 3 == 1:
        return (255, 255, 255, 18)
    return (60, 70, 80, 40)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "ring.png"), 128, 128, ring)
    write_png(os.path.join(OUT, "scanlines.png"), 4, 240, scanlines)
