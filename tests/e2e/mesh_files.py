"""Reading the mesh files the program and the tool write, as another program would: binary STL
triangles, the checksum in a file's header, and whether a surface is a closed 2-manifold."""
import re
import struct
from collections import Counter


def stl_triangles(data):
    """The corners of each triangle of a binary STL, as float triples."""
    count = struct.unpack_from("<I", data, 80)[0]
    if len(data) != 84 + 50 * count:
        raise ValueError("STL of %d bytes does not hold %d triangles" % (len(data), count))
    return [struct.unpack_from("<9f", data, 84 + 50 * i + 12) for i in range(count)]


def header_checksum(data):
    """The checksum of the computed mesh that the file's header names."""
    found = re.search(rb"fnv1a64:[0-9a-f]{16}", data[:400])
    return found.group(0).decode() if found else None


def open_edges(triangles):
    """Directed edges, matched by exact position (-0 as +0), not used exactly once while their
    reverse is used exactly once: none for a closed 2-manifold."""
    def place(v):
        return tuple(c + 0.0 for c in v)
    uses = Counter()
    for t in triangles:
        corners = [place(t[0:3]), place(t[3:6]), place(t[6:9])]
        for k in range(3):
            uses[(corners[k], corners[(k + 1) % 3])] += 1
    return sum(1 for (a, b), n in uses.items() if n != 1 or uses.get((b, a), 0) != 1)


def volume(triangles):
    """Enclosed volume about the first corner, positive for outward-facing triangles."""
    if not triangles:
        return 0.0
    o = triangles[0][0:3]
    six = 0.0
    for t in triangles:
        p = [[t[3 * i + k] - o[k] for k in range(3)] for i in range(3)]
        a = [p[1][k] - p[0][k] for k in range(3)]
        b = [p[2][k] - p[0][k] for k in range(3)]
        n = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
        six += p[0][0] * n[0] + p[0][1] * n[1] + p[0][2] * n[2]
    return six / 6.0
