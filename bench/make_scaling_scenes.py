#!/usr/bin/env python3
"""Writes the scaling scenes of the benchmarks as scene files for solimbra-cli.

- drill-N-{plain,optimized}.json: a slab (box, scale 200, 10, 200) drilled one by one by N cylinders
  (scale 5, 50, 5) on a grid inside the slab, "difference" each step.
- union-N-{plain,optimized}.json: a grid of N boxes (scale 10, 10, 10), 8 units apart so that
  neighbours overlap, unioned one by one into the first.
- default-OP-{plain,optimized}.json and default-{discontinuity,merge}.json: the program's default
  scene (slab A, peg B through it), one step of each operation and mode.

Usage: make_scaling_scenes.py OUTPUT_DIR [N ...]   (default N: 10 50 100 200)
"""
import json
import math
import os
import sys


def grid(count, half_extent, min_spacing):
    """count points on a square grid centred on the origin, at most half_extent from it."""
    side = math.ceil(math.sqrt(count))
    spacing = min(2.0 * half_extent / max(side - 1, 1), 1e9)
    if side > 1 and spacing < min_spacing:
        raise ValueError("grid too dense")
    start = -spacing * (side - 1) / 2.0
    points = []
    for i in range(side):
        for j in range(side):
            if len(points) < count:
                points.append((round(start + j * spacing, 3), round(start + i * spacing, 3)))
    return points


def drill(count, optimize):
    steps = []
    for x, z in grid(count, 85.0, 10.5):
        steps.append({"b": {"kind": "cylinder", "pos": [x, 0, z], "scale": [5, 50, 5]},
                      "op": "difference", "optimize": optimize})
    return {"name": f"drill chain, {count} holes",
            "a": {"kind": "box", "scale": [200, 10, 200]}, "steps": steps}


def union(count, optimize):
    side = math.ceil(math.sqrt(count))
    cells = [(8.0 * (j - (side - 1) / 2.0), 8.0 * (i - (side - 1) / 2.0))
             for i in range(side) for j in range(side)][:count]
    first, rest = cells[0], cells[1:]
    steps = [{"b": {"kind": "box", "pos": [x, 0, z], "scale": [10, 10, 10]},
              "op": "union", "optimize": optimize} for x, z in rest]
    return {"name": f"union chain, {count} boxes",
            "a": {"kind": "box", "pos": [first[0], 0, first[1]], "scale": [10, 10, 10]},
            "steps": steps}


def default_scenes():
    a = {"kind": "box", "scale": [100, 10, 100]}
    b = {"kind": "box", "pos": [20, 20, 20], "scale": [20, 100, 20]}
    scenes = {}
    for op in ("difference", "union", "intersection"):
        for optimize in (False, True):
            tag = "optimized" if optimize else "plain"
            scenes[f"default-{op}-{tag}"] = {
                "name": f"default scene, {op}, {tag}", "a": a,
                "steps": [{"b": b, "op": op, "optimize": optimize}]}
    for op in ("discontinuity", "merge"):
        scenes[f"default-{op}"] = {"name": f"default scene, {op}", "a": a, "steps": [{"op": op}]}
    return scenes


def main():
    if len(sys.argv) >= 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        # An option where the output folder belongs would otherwise become a folder of that name.
        print(__doc__, file=sys.stderr)
        return 2
    out = sys.argv[1]
    counts = [int(n) for n in sys.argv[2:]] or [10, 50, 100, 200]
    os.makedirs(out, exist_ok=True)
    for n in counts:
        for optimize in (False, True):
            tag = "optimized" if optimize else "plain"
            for name, scene in ((f"drill-{n}-{tag}", drill(n, optimize)),
                                (f"union-{n}-{tag}", union(n, optimize))):
                with open(os.path.join(out, name + ".json"), "w") as f:
                    json.dump(scene, f, indent=1)
    for name, scene in default_scenes().items():
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
