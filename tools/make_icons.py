#!/usr/bin/env python3
"""Draws Solimbra's two icon groups and writes them as .ico files (Python standard library only).

Artwork: a blue slab (object A) from which a round tool (object B) has been subtracted, the cut
edged in orange -- the program's default difference. The class icon shows the slab with its corner
bitten away; the small icon shows the same slab pierced through the middle, which reads better at
16 pixels. Each file holds the eight images the program's icon groups carry: 32x32 and 16x16 in
16 colours, 48x48, 32x32 and 16x16 in 256 colours, 48x48, 32x32 and 16x16 in 32-bit colour with
alpha.

usage: make_icons.py OUTPUT_DIR   (writes solimbra.ico and solimbra_small.ico)
"""
import os
import struct
import sys

SUPERSAMPLING = 4  # samples per pixel and axis when drawing

SLAB = (40, 92, 180)
SLAB_EDGE = (20, 46, 110)
CUT_EDGE = (240, 140, 30)

# The 16 colours of the standard Windows palette.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette256():
    """A 6x6x6 colour cube, a grey ramp and the 16 standard colours."""
    levels = [0, 51, 102, 153, 204, 255]
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    greys = [(v, v, v) for v in range(8, 248, 10)][:24]
    return (cube + greys + VGA16)[:256]


def rounded_square_distance(x, y, half, radius):
    """Signed distance to a square of half-size `half` with corners rounded by `radius`."""
    qx = abs(x) - (half - radius)
    qy = abs(y) - (half - radius)
    outside = (max(qx, 0.0) ** 2 + max(qy, 0.0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0.0) - radius


def sample(variant, x, y):
    """Colour and coverage (r, g, b, a) of the artwork at (x, y) in [-1, 1]^2."""
    slab = rounded_square_distance(x, y, 0.86, 0.22)
    if variant == "class":
        cx, cy, r = 0.55, 0.55, 0.62
    else:
        cx, cy, r = 0.0, 0.0, 0.42
    hole = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r
    edge_width = 0.12
    if slab > 0.0 or hole < 0.0:
        return (0, 0, 0, 0)
    if hole < edge_width:
        return CUT_EDGE + (255,)
    if slab > -edge_width:
        return SLAB_EDGE + (255,)
    # A soft vertical gradient gives the slab some depth.
    shade = 0.85 + 0.15 * (-y)
    return tuple(min(255, int(c * shade)) for c in SLAB) + (255,)


def draw(variant, size):
    """Rows of (r, g, b, a) pixels, top row first, box-filtered from SUPERSAMPLING^2 samples."""
    rows = []
    n = SUPERSAMPLING
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = ((px + (sx + 0.5) / n) / size) * 2.0 - 1.0
                    y = ((py + (sy + 0.5) / n) / size) * 2.0 - 1.0
                    r, g, b, a = sample(variant, x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                            round(acc[2] / acc[3]), round(alpha)))
        rows.append(row)
    return rows


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def and_mask(rows):
    """1-bit mask, bottom row first: set where the pixel is transparent."""
    out = b""
    for row in reversed(rows):
        bits = bytearray((len(row) + 7) // 8)
        for i, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[i // 8] |= 0x80 >> (i % 8)
        out += padded(bytes(bits))
    return out


def bitmap_image(rows, bits):
    """One icon image: BITMAPINFOHEADER, palette, colour bitmap and mask."""
    size = len(rows)
    if bits == 32:
        palette = []
        colour = b"".join(padded(bytes(v for (r, g, b, a) in row for v in (b, g, r, a)))
                          for row in reversed(rows))
    else:
        palette = VGA16 if bits == 4 else palette256()
        colour = b""
        for row in reversed(rows):
            indices = [nearest(palette, p) if p[3] >= 128 else 0 for p in row]
            if bits == 4:
                packed = bytes((indices[i] << 4) | (indices[i + 1] if i + 1 < len(indices) else 0)
                               for i in range(0, len(indices), 2))
            else:
                packed = bytes(indices)
            colour += padded(packed)
    mask = and_mask(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(colour) + len(mask),
                         0, 0, len(palette), 0)
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    return header + table + colour + mask


# (size, bits per pixel) of the eight images of each group.
IMAGES = [(32, 4), (16, 4), (48, 8), (32, 8), (16, 8), (48, 32), (32, 32), (16, 32)]


def icon_file(variant):
    drawings = {size: draw(variant, size) for size in {s for s, _ in IMAGES}}
    images = [bitmap_image(drawings[size], bits) for size, bits in IMAGES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for (size, bits), image in zip(IMAGES, images):
        colours = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, variant in (("solimbra.ico", "class"), ("solimbra_small.ico", "small")):
        with open(os.path.join(out, name), "wb") as f:
            f.write(icon_file(variant))


if __name__ == "__main__":
    main()
