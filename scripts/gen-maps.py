#!/usr/bin/env python3
"""Writes the designed map scenes: today the grandfather's house (GRANDPA, content/scenes/housefirst.json).

    scripts/gen-maps.py             # writes content/scenes/housefirst.json
    scripts/gen-maps.py --out DIR   # writes DIR/scenes/housefirst.json (what scripts/check-generated compares)

A map is described room by room further down (HOUSE_FIRST): each room is a rectangle on a storey
with its floor, its walls' openings (doors, locked doors, windows), its furniture and the cash
placed in it. The helpers turn that description into boxes, cylinders and spheres with the
procedural textures; every solid piece is also navigation geometry, so the navigation mesh covers
the floors and the stairs and keeps agents out of walls and furniture. docs/maps.md explains how
to change a map.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenejson import encode, output_folders  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Sizes of the house, in metres.
STOREY = 3.2  # floor to floor
WALL = 0.2  # wall thickness
DOOR_HIGH = 2.2
WINDOW_LOW, WINDOW_HIGH = 0.9, 2.2
STEP_RISE, STEP_RUN = 0.2, 0.3
ROOF_PITCH = 32  # degrees  # stairs an agent (climb 0.4) and the player (step 0.35) walk up

# Colours (multiplied with the textures).
PLASTER = [0.93, 0.88, 0.78]
PLASTER_WARM = [0.95, 0.82, 0.66]
OAK = [0.82, 0.68, 0.55]
DARK_WOOD = [0.55, 0.4, 0.3]
WHITE = [0.95, 0.95, 0.95]
GLASS = [0.55, 0.72, 0.85, 0.35]
STONE = [0.72, 0.7, 0.66]
LEAF = [0.35, 0.6, 0.3]


class Scene:
    """The objects of one scene, with ids made unique from readable names."""

    def __init__(self):
        self.objects = []
        self.used = {}

    def oid(self, name):
        base = name[0].lower() + name[1:].replace(" ", "")
        n = self.used.get(base, 0)
        self.used[base] = n + 1
        return base if n == 0 else "%s%d" % (base, n)

    def add(self, obj):
        self.objects.append(obj)
        return obj


def material(color, texture=None, tiling=1.0, glow=False):
    """A lit material (an unlit one when it glows); a texture repeats `tiling` times a metre."""
    m = {"shader": "Unlit" if glow else "Standard", "colors": {"_Color": [round(c, 3) for c in color]}}
    if texture:
        m["textures"] = {"_MainTex": "tex:" + texture}
        m["floats"] = {"_Tiling": round(tiling, 2)}
    return m


def r3(v):
    return [round(float(x), 3) for x in v]


def solid(scene, name, center, size, color, texture=None, tiling=1.0, mesh="cube", rotation=None, collide=True,
          parent=None, glow=False):
    """One visible piece: a primitive of `size` centred at `center`; solid ones block and are navigation geometry."""
    obj = {"id": scene.oid(name), "name": name, "transform": {"position": r3(center)}}
    if rotation:
        obj["transform"]["rotation"] = r3(rotation)
    obj["transform"]["scale"] = r3(size)
    if parent:
        obj["parent"] = parent
    comps = [{"type": "MeshRenderer", "mesh": mesh, "materials": [material(color, texture, tiling, glow)]}]
    if collide:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1], "walkable": True})
    obj["components"] = comps
    return scene.add(obj)


def box(scene, name, x0, x1, y0, y1, z0, z1, color, texture=None, tiling=1.0, collide=True):
    """An axis-aligned box between two corners."""
    size = (x1 - x0, y1 - y0, z1 - z0)
    if min(size) <= 0.001:
        return None
    return solid(scene, name, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), size, color, texture, tiling,
                 collide=collide)


def slab(scene, name, rect, holes, y0, y1, color, texture, tiling=1.0, collide=True):
    """A floor or ground slab over rect (x0, x1, z0, z1) with rectangular holes, cut into as few boxes as a
    grid over the holes' edges needs (rows of cells joined along x)."""
    x0, x1, z0, z1 = rect
    xs = sorted({x0, x1, *[min(max(h[i], x0), x1) for h in holes for i in (0, 1)]})
    zs = sorted({z0, z1, *[min(max(h[i], z0), z1) for h in holes for i in (2, 3)]})

    def inside(x, z):
        return any(h[0] <= x <= h[1] and h[2] <= z <= h[3] for h in holes)

    n = 0
    for j in range(len(zs) - 1):
        za, zb = zs[j], zs[j + 1]
        start = None
        for i in range(len(xs)):
            open_cell = i < len(xs) - 1 and not inside((xs[i] + xs[i + 1]) / 2, (za + zb) / 2)
            if open_cell and start is None:
                start = xs[i]
            if not open_cell and start is not None:
                box(scene, "%s%d" % (name, n), start, xs[i], y0, y1, za, zb, color, texture, tiling, collide)
                n += 1
                start = None


def wall(scene, name, axis, at, a0, a1, y0, openings, color, texture="brick", outside=None):
    """A storey-high wall along `axis` ("x" or "z") at `at` on the other axis, from a0 to a1, with openings
    (centre, width, kind): "door" an open doorway, "locked" a closed door, "window" glass."""
    y1 = y0 + STOREY
    cuts = sorted(openings)
    pieces = []  # (a0, a1, b0, b1): along the wall and up it
    pos = a0
    fills = []
    for c, w, kind in cuts:
        lo, hi = c - w / 2, c + w / 2
        pieces.append((pos, lo, y0, y1))
        top = y0 + (DOOR_HIGH if kind in ("door", "locked") else WINDOW_HIGH)
        if kind == "window":
            pieces.append((lo, hi, y0, y0 + WINDOW_LOW))
            fills.append(("Window", lo, hi, y0 + WINDOW_LOW, top, GLASS, None))
        if kind == "locked":
            fills.append(("LockedDoor", lo, hi, y0, top, DARK_WOOD, "wood"))
        pieces.append((lo, hi, top, y1))
        pos = hi
    pieces.append((pos, a1, y0, y1))

    def place(label, lo, hi, b0, b1, col, tex, thick):
        if axis == "x":
            return box(scene, label, lo, hi, b0, b1, at - thick / 2, at + thick / 2, col, tex)
        return box(scene, label, at - thick / 2, at + thick / 2, b0, b1, lo, hi, col, tex)

    for i, (lo, hi, b0, b1) in enumerate(pieces):
        place("%s%d" % (name, i), lo, hi, b0, b1, color, texture, WALL)
    for label, lo, hi, b0, b1, col, tex in fills:
        place(name + label, lo, hi, b0, b1, col, tex, 0.08 if label == "Window" else 0.1)
        if label == "LockedDoor":  # its knob, on both sides
            c = hi - 0.15
            for side in (-1, 1):
                if axis == "x":
                    solid(scene, name + "Knob", (c, y0 + 1.0, at + side * 0.08), (0.08, 0.08, 0.06), [0.85, 0.7, 0.3],
                          mesh="sphere", collide=False)
                else:
                    solid(scene, name + "Knob", (at + side * 0.08, y0 + 1.0, c), (0.06, 0.08, 0.08), [0.85, 0.7, 0.3],
                          mesh="sphere", collide=False)


def open_door(scene, name, axis, at, c, w, y0, swing):
    """An open door leaf standing against the wall beside its doorway (it does not block the way)."""
    if axis == "x":
        hinge = c - w / 2
        box(scene, name, hinge - 0.05, hinge + 0.05, y0, y0 + DOOR_HIGH - 0.02, at + swing * 0.1,
            at + swing * (w - 0.05), DARK_WOOD, "wood")
    else:
        hinge = c - w / 2
        box(scene, name, at + swing * 0.1, at + swing * (w - 0.05), y0, y0 + DOOR_HIGH - 0.02, hinge - 0.05,
            hinge + 0.05, DARK_WOOD, "wood")


def stairs(scene, name, x0, x1, z0, y0, steps, direction=1):
    """A straight flight along z from z0 (its foot at height y0), `steps` steps up (direction +1 climbs towards
    +z, -1 towards -z); each step is a solid block down to the foot of the flight."""
    for k in range(steps):
        za = z0 + direction * k * STEP_RUN
        zb = za + direction * STEP_RUN
        top = y0 + (k + 1) * STEP_RISE
        box(scene, "%s%d" % (name, k), x0, x1, y0, top, min(za, zb), max(za, zb), OAK, "wood", 0.5)


# ---- furniture, built from primitives; each sits on the floor at (x, y, z) -------------------------

def table(s, x, y, z, w=1.6, d=0.9, h=0.76, name="Table"):
    box(s, name, x - w / 2, x + w / 2, y + h - 0.05, y + h, z - d / 2, z + d / 2, OAK, "wood")
    for sx in (-1, 1):
        for sz in (-1, 1):
            box(s, name + "Leg", x + sx * (w / 2 - 0.08) - 0.04, x + sx * (w / 2 - 0.08) + 0.04, y, y + h - 0.05,
                z + sz * (d / 2 - 0.08) - 0.04, z + sz * (d / 2 - 0.08) + 0.04, DARK_WOOD, "wood", collide=False)
    # one invisible-to-the-eye blocker so agents walk around the table, not through its legs
    s.add({"id": s.oid(name + "Blocker"), "name": name + "Blocker",
           "transform": {"position": r3((x, y + h / 2, z))},
           "components": [{"type": "BoxCollider", "size": r3((w, h, d)), "walkable": True}]})
    return y + h


def chair(s, x, y, z, facing=0, name="Chair"):
    box(s, name, x - 0.22, x + 0.22, y + 0.42, y + 0.47, z - 0.22, z + 0.22, OAK, "wood")
    bx, bz = math.sin(math.radians(facing)) * -0.2, math.cos(math.radians(facing)) * -0.2
    w = (0.44, 0.05) if abs(bz) > abs(bx) else (0.05, 0.44)
    box(s, name + "Back", x + bx - w[0] / 2, x + bx + w[0] / 2, y + 0.47, y + 1.0, z + bz - w[1] / 2,
        z + bz + w[1] / 2, OAK, "wood")
    box(s, name + "Legs", x - 0.2, x + 0.2, y, y + 0.42, z - 0.2, z + 0.2, DARK_WOOD, "wood")


def sofa(s, x, y, z, length=2.2, along="x", color=(0.55, 0.22, 0.2), back=-1, name="Sofa"):
    """A sofa; `back` is the side (-1 or +1 on the other axis) its backrest is on."""
    c = list(color)
    if along == "x":
        box(s, name, x - length / 2, x + length / 2, y, y + 0.45, z - 0.45, z + 0.45, c, "fabric")
        box(s, name + "Back", x - length / 2, x + length / 2, y + 0.45, y + 0.95, z + back * 0.45 - 0.1 * (back + 1),
            z + back * 0.45 - 0.1 * (back - 1), c, "fabric")
        for sx in (-1, 1):
            box(s, name + "Arm", x + sx * length / 2 - 0.12, x + sx * length / 2 + 0.12 * (sx == 1) - 0.0 * (sx == -1),
                y + 0.45, y + 0.7, z - 0.45, z + 0.45, c, "fabric")
    else:
        box(s, name, x - 0.45, x + 0.45, y, y + 0.45, z - length / 2, z + length / 2, c, "fabric")
        box(s, name + "Back", x + back * 0.45 - 0.1 * (back + 1), x + back * 0.45 - 0.1 * (back - 1), y + 0.45,
            y + 0.95, z - length / 2, z + length / 2, c, "fabric")
        for sz in (-1, 1):
            box(s, name + "Arm", x - 0.45, x + 0.45, y + 0.45, y + 0.7, z + sz * length / 2 - 0.12,
                z + sz * length / 2 + 0.12 * (sz == 1), c, "fabric")
    return y + 0.45


def bed(s, x, y, z, along="z", w=1.6, l=2.1, cover=(0.3, 0.36, 0.62), name="Bed"):
    """A bed with its head at the low end of `along`."""
    ww, ll = (w, l) if along == "z" else (l, w)
    box(s, name, x - ww / 2, x + ww / 2, y, y + 0.35, z - ll / 2, z + ll / 2, DARK_WOOD, "wood")
    box(s, name + "Mattress", x - ww / 2 + 0.05, x + ww / 2 - 0.05, y + 0.35, y + 0.55, z - ll / 2 + 0.05,
        z + ll / 2 - 0.05, list(cover), "fabric")
    if along == "z":
        box(s, name + "Head", x - ww / 2, x + ww / 2, y, y + 1.0, z - ll / 2 - 0.06, z - ll / 2, DARK_WOOD, "wood")
        box(s, name + "Pillow", x - ww / 2 + 0.15, x + ww / 2 - 0.15, y + 0.55, y + 0.68, z - ll / 2 + 0.1,
            z - ll / 2 + 0.45, WHITE, "fabric", collide=False)
    else:
        box(s, name + "Head", x - ww / 2 - 0.06, x - ww / 2, y, y + 1.0, z - ll / 2, z + ll / 2, DARK_WOOD, "wood")
        box(s, name + "Pillow", x - ww / 2 + 0.1, x - ww / 2 + 0.45, y + 0.55, y + 0.68, z - ll / 2 + 0.15,
            z + ll / 2 - 0.15, WHITE, "fabric", collide=False)
    return y + 0.55


def cupboard(s, name, x, y, z, w, h, d, color, texture="wood", doors=2, drawers=0, along="x"):
    """A wardrobe, chest of drawers, fridge or cabinet: a body with the lines of its doors or drawers on the
    front (the front faces +z when along x, +x when along z)."""
    if along == "x":
        box(s, name, x - w / 2, x + w / 2, y, y + h, z - d / 2, z + d / 2, color, texture)
    else:
        box(s, name, x - d / 2, x + d / 2, y, y + h, z - w / 2, z + w / 2, color, texture)
    parts = [(i, "Drawer") for i in range(drawers)] + [(i, "Door") for i in range(doors if not drawers else 0)]
    for i, kind in parts:
        if kind == "Drawer":
            a0, a1 = -w / 2 + 0.05, w / 2 - 0.05
            b0 = y + 0.05 + i * (h - 0.1) / drawers
            b1 = b0 + (h - 0.1) / drawers - 0.04
        else:
            a0 = -w / 2 + 0.04 + i * (w - 0.08) / doors
            a1 = a0 + (w - 0.08) / doors - 0.03
            b0, b1 = y + 0.05, y + h - 0.05
        shade = [c * 0.82 for c in color]
        knob = (a1 - 0.08) if kind == "Door" and i == 0 else (a0 + 0.08 if kind == "Door" else (a0 + a1) / 2)
        if along == "x":
            box(s, name + kind, x + a0, x + a1, b0, b1, z + d / 2, z + d / 2 + 0.02, shade, texture, collide=False)
            solid(s, name + "Knob", (x + knob, (b0 + b1) / 2, z + d / 2 + 0.04), (0.05, 0.05, 0.04),
                  [0.8, 0.7, 0.4], mesh="sphere", collide=False)
        else:
            box(s, name + kind, x + d / 2, x + d / 2 + 0.02, b0, b1, z + a0, z + a1, shade, texture, collide=False)
            solid(s, name + "Knob", (x + d / 2 + 0.04, (b0 + b1) / 2, z + knob), (0.04, 0.05, 0.05),
                  [0.8, 0.7, 0.4], mesh="sphere", collide=False)
    return y + h


def bookshelf(s, x, y, z, w=1.8, h=2.0, d=0.35, along="x", name="Bookshelf"):
    """Open shelves with rows of books; returns the heights of its shelves."""
    if along == "x":
        box(s, name, x - w / 2, x + w / 2, y, y + h, z - d / 2, z - d / 2 + 0.04, DARK_WOOD, "wood")
    else:
        box(s, name, x - d / 2, x - d / 2 + 0.04, y, y + h, z - w / 2, z + w / 2, DARK_WOOD, "wood")
    shelves = []
    for i in range(5):
        sy = y + i * h / 4.5
        if along == "x":
            box(s, name + "Board", x - w / 2, x + w / 2, sy, sy + 0.03, z - d / 2, z + d / 2, DARK_WOOD, "wood")
        else:
            box(s, name + "Board", x - d / 2, x + d / 2, sy, sy + 0.03, z - w / 2, z + w / 2, DARK_WOOD, "wood")
        shelves.append(sy + 0.03)
        if i < 4:
            tone = [(0.6, 0.2, 0.2), (0.2, 0.35, 0.55), (0.3, 0.5, 0.3), (0.7, 0.6, 0.3)][i]
            a0, a1 = (-w / 2 + 0.05, w / 2 - 0.05 - 0.3 * (i % 2))
            if along == "x":
                box(s, name + "Books", x + a0, x + a1, sy + 0.03, sy + 0.3, z - d / 2 + 0.05, z + d / 2 - 0.05,
                    list(tone), "fabric", collide=False)
            else:
                box(s, name + "Books", x - d / 2 + 0.05, x + d / 2 - 0.05, sy + 0.03, sy + 0.3, z + a0, z + a1,
                    list(tone), "fabric", collide=False)
    # one blocker for the whole shelf
    s.add({"id": s.oid(name + "Blocker"), "name": name + "Blocker", "transform": {"position": r3((x, y + h / 2, z))},
           "components": [{"type": "BoxCollider",
                           "size": r3((w, h, d) if along == "x" else (d, h, w)), "walkable": True}]})
    return shelves


def lamp(s, x, y, z, color=(1.0, 0.8, 0.58), intensity=1.3, light_range=9.0, name="Lamp"):
    """A ceiling lamp (a warm point light under a glowing shade) hanging at height y."""
    solid(s, name, (x, y, z), (0.4, 0.22, 0.4), [1.0, 0.9, 0.7], mesh="sphere", collide=False,
          glow=True)
    s.add({"id": s.oid(name + "Light"), "name": name + "Light", "transform": {"position": r3((x, y - 0.3, z))},
           "components": [{"type": "Light", "lightType": 1, "color": list(color), "intensity": intensity,
                           "range": light_range}]})


def tree(s, x, z, h=4.5, crown=3.0, pine=False, name="Tree"):
    solid(s, name + "Trunk", (x, h * 0.35, z), (0.35, h * 0.35, 0.35), [0.45, 0.32, 0.22], "wood", mesh="cylinder")
    if pine:
        for i in range(3):
            solid(s, name + "Crown", (x, h * (0.5 + 0.18 * i), z), (crown * (1 - 0.25 * i), h * 0.3, crown * (1 - 0.25 * i)),
                  [0.2, 0.42, 0.25], "grass", mesh="sphere", collide=False)
    else:
        solid(s, name + "Crown", (x, h * 0.8, z), (crown, crown * 0.85, crown), LEAF, "grass", mesh="sphere",
              collide=False)


def bush(s, x, z, r=1.0, name="Bush"):
    solid(s, name, (x, r * 0.35, z), (r, r * 0.7, r), [0.3, 0.55, 0.28], "grass", mesh="sphere", collide=False)


# ---- the grandfather's house ---------------------------------------------------------------------------
#
# Plan (x to the right, z forward; the player comes up the garden path from the south, z = -19):
#
#   storey 1 (y 3.2)       x: -8 ........ -2 ... 2 ........ 8
#      z 6  +-----------+-------+----------+
#           | guest     | upper | bathroom |   (bathroom locked)
#      z 1  | bedroom   | hall  +----------+ z 0
#           +-----------+ stairs| study    |
#           | grandpa's | well  |          |
#      z -6 | bedroom   |       |          |
#           +-----------+-------+----------+
#   storey 0 (y 0): living room (west front), dining room (west back), hall with the stairs (middle),
#   kitchen (east front, the cellar stairs go down from it), workshop (east back, locked from the hall,
#   open to the garden). The cellar (y -2.6) lies under the kitchen.

HOUSE = (-8.0, 8.0, -6.0, 6.0)
CELLAR = (2.0, 8.0, -6.0, 0.0)
CELLAR_FLOOR = -2.6
CELLAR_STAIR = (6.3, 7.7, -4.3, -0.2)  # hole in the kitchen floor over the flight down (entered from the south)
UP_STAIR = (0.5, 1.9, -2.3, 2.5)  # hole in the upper floor over the flight up

CASH = []  # (x, y, z) of every bundle, filled while furnishing


def cash_at(x, y, z):
    CASH.append((x, y, z))


def house_first():
    s = Scene()
    x0, x1, z0, z1 = HOUSE
    up = STOREY

    # the garden: grass around the house, a path to the front door, a fence with a gate, trees and bushes
    slab(s, "Ground", (-23, 23, -23, 23), [HOUSE], -1.0, 0.0, [0.8, 0.95, 0.75], "grass", 0.5)
    box(s, "Path", -0.8, 0.8, 0.0, 0.02, -23, z0, STONE, "noise", collide=False)
    box(s, "BackPath", -0.8, 0.8, 0.0, 0.02, z1, 19, STONE, "noise", collide=False)
    for name, ax, at in (("FenceSouth", "x", -22.9), ("FenceNorth", "x", 22.9), ("FenceEast", "z", 22.9),
                         ("FenceWest", "z", -22.9)):
        spans = [(-23, -1.5), (1.5, 23)] if name == "FenceSouth" else [(-23, 23)]
        for a, b in spans:
            if ax == "x":
                box(s, name, a, b, 0, 1.7, at - 0.1, at + 0.1, [0.85, 0.75, 0.6], "wood", 2.0)
            else:
                box(s, name, at - 0.1, at + 0.1, 0, 1.7, a, b, [0.85, 0.75, 0.6], "wood", 2.0)
    box(s, "GateBlock", -1.5, 1.5, 0, 1.7, -23.6, -23.4, [0.85, 0.75, 0.6], "wood")  # the player starts inside
    for i, (tx, tz, pine) in enumerate(((-15, -14, False), (-18, 4, True), (-12, 15, False), (14, -15, False),
                                        (17, 2, True), (12, 16, False), (-5, -16, True), (6, -17, False),
                                        (-19, -19, True), (19, 19, True))):
        tree(s, tx, tz, 4.5 + (i % 3) * 0.8, 3.0 + (i % 2) * 0.6, pine)
    for bx, bz in ((-3, -8), (3, -8), (-10, -7), (10, -7), (-10, 8), (10, 8), (-4, 8), (4, 8)):
        bush(s, bx, bz, 1.2)
    # a garden table and bench under the trees, a shed in the far corner
    table(s, -13, 0, 10, 1.8, 1.0, name="GardenTable")
    chair(s, -13, 0, 11.0, 180, name="GardenChair")
    chair(s, -13, 0, 9.0, 0, name="GardenChair")
    box(s, "Shed", 14, 19, 0, 2.6, -21.5, -17, [0.7, 0.55, 0.42], "wood", 1.5)
    box(s, "ShedRoof", 13.7, 19.3, 2.6, 2.8, -21.8, -16.7, [0.5, 0.3, 0.25], "brick", collide=False)
    box(s, "Woodpile", 19.8, 22, 0, 1.0, 8, 12, [0.7, 0.5, 0.35], "wood")
    cash_at(-13, 0.76, 10)  # on the garden table
    cash_at(-19, 0, -19.5)  # under the corner pine
    cash_at(16.5, 0, -16.2)  # in front of the shed
    cash_at(21, 1.0, 10)  # on the woodpile
    cash_at(19, 0, 19)
    cash_at(-19, 0, 19)
    cash_at(12, 0, 16)
    cash_at(-18, 0, 4)
    for c in ((-8, 0, -12), (8, 0, -12), (-20, 0, -8), (20, 0, -6), (0, 0, 12), (-6, 0, 16), (6, 0, 21)):
        cash_at(*c)

    # floors: the ground floor (its slab has the cellar stairs' hole), the upper floor (the stairwell)
    slab(s, "FloorHall", (-2, 2, z0, z1), [], -0.3, 0.0, OAK, "wood", 0.6)
    slab(s, "FloorLiving", (x0, -2, z0, z1), [], -0.3, 0.0, [0.9, 0.7, 0.5], "wood", 0.6)
    slab(s, "FloorKitchen", (2, x1, z0, 0), [CELLAR_STAIR], -0.2, 0.0, WHITE, "tiles", 0.8)
    slab(s, "FloorWorkshop", (2, x1, 0, z1), [], -0.3, 0.0, STONE, "noise", 1)
    slab(s, "FloorUpper", (x0, x1, z0, z1), [UP_STAIR], up - 0.2, up, OAK, "wood", 0.6)
    box(s, "Ceiling", x0, x1, 2 * up - 0.01, 2 * up + 0.15, z0, z1, PLASTER, None, collide=False)
    # plaster under the upper floor, so the ground floor's ceilings are not floorboards
    lining = [(ux0 - 0.01, ux1 + 0.01, uz0 - 0.01, uz1 + 0.01) for ux0, ux1, uz0, uz1 in (UP_STAIR,)]
    slab(s, "CeilingLower", (x0, x1, z0, z1), lining, up - 0.23, up - 0.2, PLASTER, None, collide=False)

    # the cellar under the kitchen: walls of stone down into the ground, a floor, stairs down from the kitchen
    cx0, cx1, cz0, cz1 = CELLAR
    box(s, "CellarFloor", cx0, cx1, CELLAR_FLOOR - 0.3, CELLAR_FLOOR, cz0, cz1, STONE, "noise", 1)
    box(s, "CellarWallW", cx0 - WALL, cx0, CELLAR_FLOOR, -0.2, cz0, cz1, STONE, "brick")
    box(s, "CellarWallE", cx1, cx1 + WALL, CELLAR_FLOOR, -0.2, cz0, cz1, STONE, "brick")
    box(s, "CellarWallS", cx0, cx1, CELLAR_FLOOR, -0.2, cz0 - WALL, cz0, STONE, "brick")
    box(s, "CellarWallN", cx0, cx1, CELLAR_FLOOR, -0.2, cz1, cz1 + WALL, STONE, "brick")
    sx0, sx1, sz0, sz1 = CELLAR_STAIR
    steps = round(-CELLAR_FLOOR / STEP_RISE)
    # down from the kitchen towards the back wall; at the foot one steps off westwards into the cellar
    stairs(s, "CellarStep", sx0, sx1, sz0 + steps * STEP_RUN, CELLAR_FLOOR, steps, -1)
    box(s, "CellarRail", sx0 - 0.06, sx0, 0, 1.0, sz0, sz1, DARK_WOOD, "wood")
    for i, sz in enumerate((-5.6, -4.2)):
        box(s, "WineRack", 2.1, 2.6, CELLAR_FLOOR, CELLAR_FLOOR + 1.8, sz - 0.6, sz + 0.6, DARK_WOOD, "wood")
    for bx, bz in ((3.4, -1.0), (4.4, -1.0), (3.9, -1.9)):
        solid(s, "Barrel", (bx, CELLAR_FLOOR + 0.5, bz), (0.8, 0.5, 0.8), [0.7, 0.5, 0.35], "wood", mesh="cylinder")
    cupboard(s, "CellarShelf", 5.0, CELLAR_FLOOR, -5.7, 2.0, 1.8, 0.5, [0.7, 0.6, 0.5], doors=0)
    lamp(s, 4.5, -0.6, -3.0, (1.0, 0.7, 0.45), 1.5, 8.0, name="CellarLamp")
    for c in ((2.9, CELLAR_FLOOR, -5.0), (3.9, CELLAR_FLOOR + 1.0, -1.9), (5.0, CELLAR_FLOOR, -5.1),
              (5.5, CELLAR_FLOOR, -0.5),
              (4.0, CELLAR_FLOOR, -3.2), (2.6, CELLAR_FLOOR, -0.6), (5.6, CELLAR_FLOOR, -2.0)):
        cash_at(*c)

    # outer walls, both storeys: brick outside, windows on every side, the front door and the back door
    for level, y in ((0, 0.0), (1, up)):
        south = [(-5, 1.4, "window"), (5, 1.4, "window")] + ([(0, 1.4, "door")] if level == 0 else
                                                              [(0, 1.2, "window")])
        north = [(-5, 1.4, "window"), (5.8, 1.2, "door" if level == 0 else "window")] + (
            [(0, 1.4, "door")] if level == 0 else [(-0.0, 1.0, "window")])
        wall(s, "WallSouth%d" % level, "x", z0, x0 - WALL / 2, x1 + WALL / 2, y, south, [0.85, 0.55, 0.45])
        wall(s, "WallNorth%d" % level, "x", z1, x0 - WALL / 2, x1 + WALL / 2, y, north, [0.85, 0.55, 0.45])
        wall(s, "WallWest%d" % level, "z", x0, z0, z1, y, [(-3, 1.4, "window"), (3.5, 1.4, "window")],
             [0.85, 0.55, 0.45])
        wall(s, "WallEast%d" % level, "z", x1, z0, z1, y, [(-3, 1.4, "window"), (3, 1.4, "window")],
             [0.85, 0.55, 0.45])
    open_door(s, "FrontDoor", "x", z0, 0, 1.4, 0, -1)
    open_door(s, "WorkshopBackDoor", "x", z1, 5.8, 1.2, 0, 1)
    # a porch roof over the front door and a pitched roof over the house
    box(s, "Porch", -1.6, 1.6, DOOR_HIGH + 0.5, DOOR_HIGH + 0.62, z0 - 1.4, z0, [0.5, 0.3, 0.25], "brick",
        collide=False)
    pitch = math.radians(ROOF_PITCH)
    half = (z1 - z0) / 2 + 0.6  # the eaves overhang the walls
    eave = 2 * up + 0.15
    for side in (-1, 1):  # two slopes meeting at a ridge along x
        solid(s, "Roof", (0, eave + half * math.tan(pitch) / 2, side * half / 2),
              (x1 - x0 + 1.0, 0.18, half / math.cos(pitch)), [0.6, 0.3, 0.25], "brick", 0.6,
              rotation=(side * ROOF_PITCH, 0, 0), collide=False)
    # the gable ends: brick courses that narrow under the slopes
    course = 0.5
    for side in (-1, 1):
        for i in range(int(half * math.tan(pitch) / course)):
            w = half - 0.6 - (i + 1) * course / math.tan(pitch)
            if w > 0.1:
                box(s, "Gable", side * x1 - WALL / 2, side * x1 + WALL / 2, eave + i * course, eave + (i + 1) * course,
                    -w, w, [0.85, 0.55, 0.45], "brick", 0.5, collide=False)

    # ---- ground floor: inner walls with their doorways
    wall(s, "WallHallWest", "z", -2, z0, z1, 0, [(-3.2, 1.8, "door"), (4.0, 1.0, "door")], PLASTER_WARM, None)
    wall(s, "WallHallEast", "z", 2, z0, z1, 0, [(-4.6, 1.2, "door"), (3.0, 1.0, "locked")], PLASTER_WARM, None)
    wall(s, "WallLivingDining", "x", 2, x0, -2, 0, [(-5.0, 1.2, "door")], PLASTER_WARM, None)
    wall(s, "WallKitchenWorkshop", "x", 0, 2, x1, 0, [], PLASTER_WARM, None)
    open_door(s, "DiningDoor", "z", -2, 4.0, 1.0, 0, -1)
    open_door(s, "KitchenDoor", "z", 2, -4.6, 1.2, 0, 1)

    # hall: the stairs up, a coat rack, a chest of drawers, a lamp
    ux0, ux1, uz0, uz1 = UP_STAIR
    stairs(s, "Step", ux0, ux1, uz0, 0.0, round(up / STEP_RISE), 1)
    cupboard(s, "HallCommode", -1.5, 0, -1.0, 1.2, 0.9, 0.45, [0.75, 0.55, 0.4], drawers=3, along="z")
    box(s, "CoatRack", -1.85, -1.75, 0, 1.8, -5.4, -5.3, DARK_WOOD, "wood")
    box(s, "HallRug", -1.0, 0.3, 0.0, 0.015, -5.5, -1.5, [0.7, 0.25, 0.2], "fabric", collide=False)
    lamp(s, -0.5, up - 0.4, -3.0, name="HallLamp")
    cash_at(-1.5, 0.9, -1.0)  # on the hall commode
    cash_at(1.2, 0, 3.8)  # behind the stairs
    cash_at(-1.2, 0, 5.4)  # by the back door
    cash_at(1.2, 1.6, 0.25)  # halfway up the stairs

    # living room: sofas round a low table, a bookshelf, a cabinet with the TV, a rug, an armchair
    sofa(s, -5.0, 0, -1.2, 2.4, "x", back=1)
    sofa(s, -7.2, 0, -3.6, 1.2, "z", (0.3, 0.45, 0.3), back=-1, name="Armchair")
    table(s, -5.0, 0, -3.0, 1.2, 0.7, 0.45, name="CoffeeTable")
    cupboard(s, "TvCabinet", -5.0, 0, -5.6, 1.8, 0.6, 0.5, [0.6, 0.45, 0.35], doors=2)
    box(s, "Tv", -5.6, -4.4, 0.6, 1.3, -5.7, -5.6, [0.1, 0.1, 0.12])
    shelves = bookshelf(s, -7.75, 0, -0.4, 1.6, 2.0, 0.4, along="z")
    box(s, "LivingRug", -6.5, -3.5, 0.0, 0.015, -4.2, -1.8, [0.55, 0.35, 0.25], "fabric", collide=False)
    lamp(s, -5.0, up - 0.4, -3.0, name="LivingLamp")
    cash_at(-5.0, 0.45, -3.0)  # on the coffee table
    cash_at(-7.5, shelves[3], -0.4)  # high on the bookshelf
    cash_at(-4.4, 0.6, -5.6)  # on the TV cabinet
    cash_at(-3.0, 0, -5.3)
    cash_at(-2.6, 0, -1.0)
    cash_at(-7.2, 0.45, -3.6)  # in the armchair

    # dining room: a long table with chairs, a sideboard, a grandfather clock
    table(s, -5.0, 0, 4.0, 2.0, 1.0, name="DiningTable")
    for cx in (-5.6, -4.4):
        chair(s, cx, 0, 3.1, 0, name="DiningChair")
        chair(s, cx, 0, 4.9, 180, name="DiningChair")
    cupboard(s, "Sideboard", -5.0, 0, 5.55, 2.0, 0.9, 0.5, [0.6, 0.42, 0.3], drawers=2)
    cupboard(s, "Clock", -7.6, 0, 2.6, 0.5, 2.1, 0.4, DARK_WOOD, doors=1, along="z")
    lamp(s, -5.0, up - 0.4, 4.0, (1.0, 0.8, 0.55), 1.3, 8.0, name="DiningLamp")
    cash_at(-5.0, 0.76, 4.0)
    cash_at(-5.0, 0.9, 5.55)
    cash_at(-7.3, 0, 5.3)
    cash_at(-3.0, 0, 2.6)

    # kitchen: counters along the walls, a stove, the fridge, a table with chairs
    box(s, "Counter", 2.2, 6.0, 0, 0.9, -5.95, -5.35, [0.9, 0.88, 0.82], "wood")
    box(s, "Worktop", 2.2, 6.0, 0.9, 0.94, -5.95, -5.3, [0.5, 0.5, 0.52], "noise", collide=False)
    box(s, "Stove", 4.0, 4.8, 0.94, 0.97, -5.9, -5.4, [0.15, 0.15, 0.15], collide=False)
    cupboard(s, "Fridge", 7.5, 0, -5.6, 0.8, 1.9, 0.7, WHITE, None, doors=1)
    box(s, "WallCupboards", 2.2, 6.0, 1.6, 2.3, -5.95, -5.6, [0.85, 0.8, 0.7], "wood")
    table(s, 4.0, 0, -2.2, 1.2, 0.8, name="KitchenTable")
    chair(s, 4.0, 0, -1.4, 180, name="KitchenChair")
    chair(s, 3.1, 0, -2.2, 90, name="KitchenChair")
    lamp(s, 4.2, up - 0.4, -3.0, (1.0, 0.88, 0.7), 1.4, 9.0, name="KitchenLamp")
    cash_at(4.0, 0.76, -2.2)
    cash_at(7.5, 0, -4.9)  # in front of the fridge
    cash_at(2.6, 0, -0.6)
    cash_at(2.8, 0.94, -5.6)  # on the worktop
    cash_at(5.5, 0, -0.6)

    # workshop (locked from the hall; its back door is open to the garden): a workbench, shelves, crates
    box(s, "Workbench", 3.0, 6.0, 0, 0.9, 5.2, 5.9, [0.7, 0.55, 0.4], "wood")
    cupboard(s, "ToolCabinet", 7.6, 0, 2.0, 1.4, 1.8, 0.6, [0.35, 0.45, 0.55], None, doors=2, along="z")
    for cx, cz, h in ((3.0, 1.0, 0.8), (3.0, 2.0, 0.8), (3.0, 1.5, 1.6)):
        box(s, "Crate", cx - 0.4, cx + 0.4, h - 0.8, h, cz - 0.45 if h < 1 else cz - 0.4, cz + 0.45 if h < 1 else cz + 0.4,
            [0.8, 0.65, 0.45], "wood")
    lamp(s, 5.0, up - 0.4, 3.0, (1.0, 0.9, 0.75), 1.3, 8.0, name="WorkshopLamp")
    cash_at(4.5, 0.9, 5.5)
    cash_at(3.0, 1.6, 1.5)  # on the crates
    cash_at(6.5, 0, 1.0)
    cash_at(5.0, 0, 3.5)
    cash_at(7.0, 0, 4.8)

    # ---- upper floor
    y = up
    wall(s, "WallUpWest", "z", -2, z0, z1, y, [(-1.0, 1.0, "door"), (3.5, 1.0, "door")], PLASTER, None)
    wall(s, "WallUpEast", "z", 2, z0, z1, y, [(-3.0, 1.0, "door"), (3.0, 1.0, "locked")], PLASTER, None)
    wall(s, "WallBedrooms", "x", 1, x0, -2, y, [], PLASTER, None)
    wall(s, "WallStudyBath", "x", 0, 2, x1, y, [], PLASTER, None)
    box(s, "StairRail", ux0 - 0.06, ux0, y, y + 1.0, uz0, uz1, DARK_WOOD, "wood")
    box(s, "StairRailEnd", ux0, ux1, y, y + 1.0, uz0 - 0.06, uz0, DARK_WOOD, "wood")
    open_door(s, "BedroomDoor", "z", -2, -1.0, 1.0, y, -1)
    open_door(s, "GuestDoor", "z", -2, 3.5, 1.0, y, -1)
    open_door(s, "StudyDoor", "z", 2, -3.0, 1.0, y, 1)
    lamp(s, -0.5, 2 * up - 0.4, 0.0, name="UpperHallLamp")
    cash_at(-1.2, y, -5.4)
    cash_at(-1.2, y, 5.4)
    cash_at(-0.5, y, 0.0)
    cash_at(-1.3, y, 2.0)

    # grandpa's bedroom: a double bed, bedside tables, a wardrobe, a chest of drawers
    bed(s, -5.0, y, -3.6, "z", 1.6, 2.1)
    cupboard(s, "BedsideTable", -6.2, y, -5.5, 0.5, 0.55, 0.45, [0.6, 0.42, 0.3], drawers=1)
    cupboard(s, "BedsideTable", -3.8, y, -5.5, 0.5, 0.55, 0.45, [0.6, 0.42, 0.3], drawers=1)
    cupboard(s, "Wardrobe", -7.6, y, -0.8, 1.8, 2.2, 0.6, [0.55, 0.38, 0.26], doors=2, along="z")
    cupboard(s, "Commode", -4.0, y, 0.6, 1.2, 0.9, 0.45, [0.65, 0.45, 0.32], drawers=3)
    lamp(s, -5.0, 2 * up - 0.4, -2.5, (1.0, 0.75, 0.5), 1.3, 8.0, name="BedroomLamp")
    cash_at(-6.2, y + 0.55, -5.5)
    cash_at(-5.0, y + 0.55, -3.0)  # on the bed
    cash_at(-7.4, y, -0.8)  # by the wardrobe
    cash_at(-4.0, y + 0.9, 0.6)
    cash_at(-3.0, y, -5.4)

    # guest bedroom: a single bed, a wardrobe, a small desk and chair
    bed(s, -6.7, y, 3.8, "x", 0.9, 2.0, (0.6, 0.3, 0.35), name="GuestBed")
    cupboard(s, "GuestWardrobe", -3.4, y, 5.6, 1.4, 2.1, 0.55, [0.7, 0.55, 0.4], doors=2)
    table(s, -4.0, y, 2.0, 1.0, 0.6, name="Desk")
    chair(s, -4.0, y, 2.7, 180, name="DeskChair")
    cash_at(-6.7, y + 0.55, 3.8)
    cash_at(-4.0, y + 0.76, 2.0)
    cash_at(-7.4, y, 1.6)
    cash_at(-2.6, y, 4.6)

    # study: a desk under the window, bookshelves, an armchair, a sofa
    table(s, 5.0, y, -5.2, 1.6, 0.8, name="StudyDesk")
    chair(s, 5.0, y, -4.4, 180, name="StudyChair")
    study_shelves = bookshelf(s, 7.75, y, -3.0, 2.0, 2.0, 0.4, along="z", name="StudyShelf")
    sofa(s, 4.5, y, -0.8, 2.0, "x", (0.25, 0.3, 0.5), back=1, name="StudySofa")
    cash_at(5.0, y + 0.76, -5.2)
    cash_at(7.55, study_shelves[2], -3.0)
    cash_at(4.5, y + 0.45, -0.8)
    cash_at(2.6, y, -5.4)
    cash_at(6.5, y, -1.5)

    # the bathroom behind the locked door: a tub and a basin, seen through its window
    box(s, "Bathtub", 5.5, 7.8, y, y + 0.6, 4.8, 5.8, WHITE, "tiles")
    box(s, "Basin", 2.3, 2.8, y, y + 0.85, 1.0, 1.6, WHITE, "tiles")

    # the player's start, the exit behind the house and the cash bundles
    return s


def rig(s):
    """What every map holds: the sun, the player rig with its overlay, the pause layer, level music, the exit
    and the weapons' pool."""
    s.add({"id": "sun", "name": "Sun", "transform": {"rotation": [28, -35, 0]},
           "components": [{"type": "Light", "lightType": 0, "color": [1, 0.82, 0.62], "intensity": 0.9,
                           "shadows": True}]})
    s.add({"id": "player", "name": "Player", "template": "player", "transform": {"position": [0, 0.1, -19.0]},
           "overrides": {":FPSPlayer": {
               "healthGuiObj": "@levelHealthReadout", "hungerGuiObj": "@levelHungerReadout",
               "thirstGuiObj": "@levelThirstReadout", "usePlayerHunger": True, "usePlayerThirst": True,
               "catchBreath": "clip:cash", "pausemenu": "#pausemenu/PauseMenu", "lose": "#hud/Lose",
               "GoldText": "#hud/GoldText", "Score": "#hud/CashPopup", "lifeplayerbar": "#hud/HealthBar",
               "bulletON": "#hud/BulletOn", "bulletOFF": "#hud/BulletOff", "vornas": "#hud/Vornas",
               "reloadbut": "#hud/ReloadButton", "peebar": "#hud/PeeBar", "dinocount": "#hud/Clock"}}})
    s.add({"id": "pausemenu", "name": "PauseLayer", "template": "pausemenu"})
    s.add({"id": "levelmusic", "name": "LevelMusic", "template": "levelmusic"})
    rigpath = "#player/CameraParent/Main Camera/WeaponRig/"
    weapons = [("Unarmed", "Fists"), ("Flashlight", "Flashlight"), ("Knife", "Knife"), ("M1911", "M1911"),
               ("Shotgun", "Shotgun"), ("MP5", "MP5"), ("AK47", "AK47"), ("MP4", "M4"), ("Sniper", "Sniper"),
               ("Katana", "Katana"), ("Bow", "Bow"), ("Shield", "Shield"), ("FragGrenade", "FragGrenade"),
               ("FragGrenade2", "FragGrenade2"), ("FragGrenade3", "FragGrenade3"), ("Baseball", "Baseball"),
               ("Minigun", "Minigun"), ("Rpg", "Rpg"), ("pupkinweapon", "PupkinBottle"),
               ("pupkinweapon2", "PupkinKnife")]
    clock = {field: rigpath + child for field, child in weapons}
    clock.update({"exitobj": "#exit", "exittext": "#hud/ExitHint"})
    s.add({"id": "hud", "template": "levelHud", "overrides": {"Clock:DinosaurCount": clock}})
    s.add({"id": "exit", "template": "levelExit", "transform": {"position": [0, 0, 19.5]}})
    for i, (x, y, z) in enumerate(CASH):
        s.add({"id": "cash%02d" % i, "template": "cash", "name": "Cash%02d" % i,
               "transform": {"position": r3((x, y, z))}})
    s.add({"id": "weaponPool", "template": "weapons/pool"})


def main():
    scenes, _ = output_folders(ROOT, "usage: scripts/gen-maps.py [--out DIR]")
    s = house_first()
    rig(s)
    scene = {
        "comment": "The grandfather's house (GRANDPA): a furnished two-storey house with a cellar, in a fenced "
                   "garden at dusk. Written by scripts/gen-maps.py; change the map there.",
        "settings": {
            "render": {"ambient": [0.46, 0.42, 0.4], "skyTop": [0.2, 0.3, 0.55], "skyHorizon": [0.95, 0.68, 0.45],
                       "fog": {"color": [0.78, 0.62, 0.5], "start": 25, "end": 95}},
            "navigation": {"agentRadius": 0.35, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.15},
        },
        "objects": s.objects,
    }
    with open(os.path.join(scenes, "housefirst.json"), "w", encoding="utf-8") as f:
        f.write(encode(scene) + "\n")


if __name__ == "__main__":
    main()
