"""Screenshots and what the tests read from them: pixel classes, regions, the projection of world
points onto the view, and the overlay text."""
import math
import os
import struct
import zlib

# --- pixel classes -------------------------------------------------------------------------------
# The view is cleared to white; the operands are drawn with the terracotta texture (red well above
# blue), untextured solids are lit white (grey shades), wireframes are black lines.
WHITE_MIN = 245          # every channel at least this: the empty view
TEXTURED_RED_EXCESS = 18  # red minus blue at least this: textura.png's tiles and lit mortar
GREY_SPREAD = 12          # channels within this of each other: an untextured solid
DARK_MAX = 90             # every channel at most this: a wireframe line


def is_white(p):
    return min(p) >= WHITE_MIN


def is_textured(p):
    return p[0] - p[2] >= TEXTURED_RED_EXCESS


def is_grey_solid(p):
    return max(p) - min(p) <= GREY_SPREAD and not is_white(p)


def is_dark(p):
    return max(p) <= DARK_MAX


class Shot:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def pixels(self, box):
        x0, y0, x1, y1 = (int(round(v)) for v in box)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                yield self.pixel(x, y)

    def fraction(self, box, predicate):
        values = [predicate(p) for p in self.pixels(box)]
        return sum(values) / len(values) if values else 0.0

    def differs(self, other, box, tolerance=24):
        """Fraction of pixels in `box` that differ by more than `tolerance` in some channel."""
        changed = total = 0
        for a, b in zip(self.pixels(box), other.pixels(box)):
            total += 1
            if max(abs(a[i] - b[i]) for i in range(3)) > tolerance:
                changed += 1
        return changed / total if total else 0.0

    def save_png(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def around(point, radius=2):
    """A small square box around a screen point."""
    x, y = point
    return (x - radius, y - radius, x + radius + 1, y + radius + 1)


# --- the camera --------------------------------------------------------------------------------
# The program's fixed camera: eye (0, 150, -150) on (0, 20, 0), 45 degrees, aspect 640 : 480,
# left-handed; the picture fills the view's client area.
EYE = (0.0, 150.0, -150.0)
TARGET = (0.0, 20.0, 0.0)
FOV_DEGREES = 45.0
ASPECT = 640.0 / 480.0


def _sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def _dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(a):
    n = math.sqrt(_dot(a, a))
    return tuple(v / n for v in a)


def rotate_scene(point, yaw_degrees, pitch_degrees):
    """A world point turned by the scene rotation (roll 0, then pitch about x, then yaw about y)."""
    x, y, z = point
    p = math.radians(pitch_degrees)
    y, z = y * math.cos(p) - z * math.sin(p), y * math.sin(p) + z * math.cos(p)
    w = math.radians(yaw_degrees)
    x, z = x * math.cos(w) + z * math.sin(w), -x * math.sin(w) + z * math.cos(w)
    return (x, y, z)


def project(view, point):
    """Screen pixel of a world point; `view` is (left, top, width, height) of the client area."""
    forward = _unit(_sub(TARGET, EYE))
    right = _unit(_cross((0.0, 1.0, 0.0), forward))
    up = _cross(forward, right)
    d = _sub(point, EYE)
    xv, yv, zv = _dot(right, d), _dot(up, d), _dot(forward, d)
    y_scale = 1.0 / math.tan(math.radians(FOV_DEGREES) / 2.0)
    x_ndc = (y_scale / ASPECT) * xv / zv
    y_ndc = y_scale * yv / zv
    left, top, width, height = view
    return (left + (x_ndc + 1.0) / 2.0 * width, top + (1.0 - y_ndc) / 2.0 * height)


def through_hole_point(x_range, z_range, top, bottom, margin=2.0):
    """A point on the top face of a slab whose line of sight passes through a vertical square hole
    (x_range by z_range, from y = top to y = bottom) without touching its walls: the background
    shows there. The point farthest from every wall is chosen."""
    best, best_margin = None, -1e9
    steps = 40
    for i in range(steps + 1):
        for k in range(steps + 1):
            x = x_range[0] + (x_range[1] - x_range[0]) * i / steps
            z = z_range[0] + (z_range[1] - z_range[0]) * k / steps
            d = _sub((x, top, z), EYE)
            t = (bottom - EYE[1]) / d[1]
            xb, zb = EYE[0] + d[0] * t, EYE[2] + d[2] * t
            m = min(x - x_range[0], x_range[1] - x, z - z_range[0], z_range[1] - z,
                    xb - x_range[0], x_range[1] - xb, zb - z_range[0], z_range[1] - zb)
            if m > best_margin:
                best, best_margin = (x, top, z), m
    if best_margin < margin:
        raise ValueError("no line of sight through the hole")
    return best


# --- the overlay text ----------------------------------------------------------------------------
OVERLAY_BOX = (10, 10, 400, 30)  # client coordinates of the overlay's rectangle
INK_MAX = 110                     # a pixel darker than this is ink of the black text


def _ink_rows(rows):
    """Trims a 0/1 mask to the bounding box of its ink; None when there is no ink."""
    ys = [y for y, row in enumerate(rows) if any(row)]
    xs = [x for row in rows for x, v in enumerate(row) if v]
    if not ys:
        return None
    return [row[min(xs):max(xs) + 1] for row in rows[min(ys):max(ys) + 1]]


def overlay_mask(shot, view):
    left, top = view[0], view[1]
    x0, y0, x1, y1 = OVERLAY_BOX
    rows = []
    for y in range(top + y0, top + y1):
        rows.append([1 if max(shot.pixel(x, y)) < INK_MAX else 0 for x in range(left + x0, left + x1)])
    return _ink_rows(rows)


def mask_similarity(a, b):
    """Overlap of two trimmed ink masks aligned at their top-left corners (1 = identical)."""
    if a is None or b is None:
        return 1.0 if a is b else 0.0
    height = max(len(a), len(b))
    width = max(len(a[0]), len(b[0]))

    def at(m, x, y):
        return m[y][x] if y < len(m) and x < len(m[y]) else 0

    both = either = 0
    for y in range(height):
        for x in range(width):
            p, q = at(a, x, y), at(b, x, y)
            both += p and q
            either += p or q
    return both / either if either else 1.0


def read_overlay(shot, view, candidates, glyph_source):
    """The candidate text whose rendering in the overlay's font best matches the overlay, with
    its similarity. `glyph_source(text)` gives a candidate's 0/1 rows."""
    seen = overlay_mask(shot, view)
    scored = [(mask_similarity(seen, _ink_rows(glyph_source(t))), t) for t in candidates]
    scored.sort(reverse=True)
    return scored[0][1], scored[0][0], scored
