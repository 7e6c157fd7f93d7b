#!/usr/bin/env python3
"""Draws "textura.png", the texture of object A and object B (Python standard library only).

A 256 x 256 pattern of terracotta tiles in a light mortar, each tile with its own shade and a fine
deterministic grain, so that turning and cutting the operands stays easy to follow. Written as an
8-bit RGB PNG.

usage: make_texture.py OUTPUT_FILE
"""
import struct
import sys
import zlib

SIZE = 256
TILES = 4                      # tiles per side
MORTAR = 6                     # mortar width in pixels
MORTAR_COLOUR = (232, 218, 196)
TILE_COLOUR = (188, 96, 52)


class Lcg:
    """A small linear congruential generator: the same picture on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF


def pixels():
    tile = SIZE // TILES
    random = Lcg(20240613)
    tile_shades = [[0.85 + 0.3 * random.next() for _ in range(TILES)] for _ in range(TILES)]
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            tx, ty = x % tile, y % tile
            if tx < MORTAR // 2 or tx >= tile - MORTAR // 2 or ty < MORTAR // 2 or ty >= tile - MORTAR // 2:
                colour = MORTAR_COLOUR
                grain = 0.95 + 0.05 * random.next()
            else:
                shade = tile_shades[y // tile][x // tile]
                # A diagonal sheen across each tile.
                sheen = 1.0 + 0.08 * ((tx + ty) / tile - 1.0)
                grain = shade * sheen * (0.92 + 0.08 * random.next())
                colour = TILE_COLOUR
            row += bytes(min(255, int(c * grain)) for c in colour)
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as f:
        f.write(png(pixels()))


if __name__ == "__main__":
    main()
