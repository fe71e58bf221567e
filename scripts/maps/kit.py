"""The pieces every designed map is built from: primitives with the procedural textures, walls with
openings, floors with holes, stairs, furniture, lamps, trees, and the rig every map holds (the
player, the HUD, the pause layer, the music, the exit, the cash and the weapons' pool).

Every solid piece is also navigation geometry, so a map's navigation mesh covers its floors and
stairs and keeps agents out of walls and furniture.
"""

import math

# Sizes shared by the buildings, in metres.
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
          parent=None, glow=False, nav=True):
    """One visible piece: a primitive of `size` centred at `center`; solid ones block and are navigation geometry
    (unless nav is False: a pool's floor, which agents must not walk into)."""
    obj = {"id": scene.oid(name), "name": name, "transform": {"position": r3(center)}}
    if rotation:
        obj["transform"]["rotation"] = r3(rotation)
    obj["transform"]["scale"] = r3(size)
    if parent:
        obj["parent"] = parent
    comps = [{"type": "MeshRenderer", "mesh": mesh, "materials": [material(color, texture, tiling, glow)]}]
    if collide:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1], "walkable": nav})
    obj["components"] = comps
    return scene.add(obj)


def box(scene, name, x0, x1, y0, y1, z0, z1, color, texture=None, tiling=1.0, collide=True, nav=True):
    """An axis-aligned box between two corners."""
    size = (x1 - x0, y1 - y0, z1 - z0)
    if min(size) <= 0.001:
        return None
    return solid(scene, name, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), size, color, texture, tiling,
                 collide=collide, nav=nav)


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


WATER = [0.25, 0.55, 0.8, 0.55]  # a water surface: see-through, tinted
WATER_LAYER = 18  # the layer the player's motor takes for water (it also takes the "Water" tag)


def water(scene, name, rect, surface, depth, color=WATER, shown=True):
    """A body of water the player swims in: a trigger volume tagged "Water" over rect (x0, x1, z0, z1)
    from `depth` below `surface` up to it, with a see-through surface at its top that shows from above
    and from below (`shown` False when a model brings its own, as the pool's does). The volume is no
    navigation geometry: build its basin's floor and walls with nav=False so agents walk round it."""
    x0, x1, z0, z1 = rect
    obj = scene.add({"id": scene.oid(name), "name": name, "tag": "Water", "layer": WATER_LAYER,
                     "transform": {"position": r3(((x0 + x1) / 2, surface - depth / 2, (z0 + z1) / 2)),
                                   "scale": r3((x1 - x0, depth, z1 - z0))},
                     "components": [{"type": "BoxCollider", "isTrigger": True}]})
    if shown:
        scene.add({"id": scene.oid(name + "Surface"), "name": name + "Surface", "parent": obj["id"],
                   "transform": {"position": [0, 0.5, 0], "scale": r3((1, 0.02 / depth, 1))},
                   "components": [{"type": "MeshRenderer", "mesh": "cube", "shadowMode": 1,
                                   "materials": [{"shader": "Unlit/Transparent",
                                                  "colors": {"_Color": [round(c, 3) for c in color]}}]}]})
    return obj


def basin(scene, name, rect, floor, top, color, texture="tiles", tiling=1.0, wall=0.3):
    """The floor and the four walls of a sunk basin inside rect (x0, x1, z0, z1), from `floor` up to
    `top`: solid for the player, no navigation geometry (agents keep out of the water it holds)."""
    x0, x1, z0, z1 = rect
    box(scene, name + "Floor", x0, x1, floor - wall, floor, z0, z1, color, texture, tiling, nav=False)
    for side, (a0, a1, b0, b1) in (("West", (x0 - wall, x0, z0 - wall, z1 + wall)),
                                   ("East", (x1, x1 + wall, z0 - wall, z1 + wall)),
                                   ("South", (x0, x1, z0 - wall, z0)), ("North", (x0, x1, z1, z1 + wall))):
        box(scene, name + side, a0, a1, floor - wall, top, b0, b1, color, texture, tiling, nav=False)


# The room door (props/door, the `door` model): its frame is 1.04 m wide and 2.07 m high outside and
# 0.14 m deep, made for a thinner wall than ours; a lining of architraves on both faces fits it to WALL.
# Its doorway is cut DOOR_CUT_W wide and filled beside the frame with wall that only shows, so the
# navigation mesh (which keeps an agent's radius from solid walls) still passes the 0.9 m leaf.
DOOR_FRAME_W, DOOR_FRAME_H, DOOR_FRAME_D = 1.04, 2.07, 0.14
DOOR_CUT_W = 1.34
DOOR_LOCKS = {"room": ("props/door", None), "locked": ("props/doorLocked", None),
              "code": ("props/door", {":opendoor": {"code": True}})}


def wall(scene, name, axis, at, a0, a1, y0, openings, color, texture="brick", outside=None):
    """A storey-high wall along `axis` ("x" or "z") at `at` on the other axis, from a0 to a1, with openings
    (centre, width, kind) or (centre, width, kind, swing): "door" an open doorway, "window" glass, and the
    doors the player opens with the use action: "room" (it opens and shuts), "locked" (a key lock: it only
    rattles) and "code" (a code lock: it only rattles). A door's width is its frame's; `swing` (+1, the
    default, or -1) is the side of the wall, along the other axis, its leaf opens into. A locked door keeps
    agents out of its doorway; the others leave the navigation mesh through it (an NPC on its way opens a
    shut one)."""
    y1 = y0 + STOREY
    cuts = sorted(openings)
    pieces = []  # (a0, a1, b0, b1): along the wall and up it
    pos = a0
    fills = []
    for c, w, kind, *rest in cuts:
        if kind in DOOR_LOCKS:
            w = DOOR_CUT_W
        lo, hi = c - w / 2, c + w / 2
        pieces.append((pos, lo, y0, y1))
        top = y0 + {"door": DOOR_HIGH, "window": WINDOW_HIGH}.get(kind, DOOR_FRAME_H)
        if kind == "window":
            pieces.append((lo, hi, y0, y0 + WINDOW_LOW))
            fills.append(("Window", lo, hi, y0 + WINDOW_LOW, top, GLASS, None))
        if kind in DOOR_LOCKS:
            room_door(scene, name + "Door", axis, at, c, y0, kind, rest[0] if rest else 1)
            for a, b in ((lo, c - DOOR_FRAME_W / 2), (c + DOOR_FRAME_W / 2, hi)):
                fills.append(("Filler", a, b, y0, top, color, texture))
        pieces.append((lo, hi, top, y1))
        pos = hi
    pieces.append((pos, a1, y0, y1))

    def place(label, lo, hi, b0, b1, col, tex, thick, collide=True):
        if axis == "x":
            return box(scene, label, lo, hi, b0, b1, at - thick / 2, at + thick / 2, col, tex, collide=collide)
        return box(scene, label, at - thick / 2, at + thick / 2, b0, b1, lo, hi, col, tex, collide=collide)

    for i, (lo, hi, b0, b1) in enumerate(pieces):
        place("%s%d" % (name, i), lo, hi, b0, b1, color, texture, WALL)
    for label, lo, hi, b0, b1, col, tex in fills:
        if label == "Window":
            place(name + label, lo, hi, b0, b1, col, tex, 0.08)
        else:  # beside a door's frame: too narrow for anyone, and kept off the navigation geometry
            place(name + label, lo, hi, b0, b1, col, tex, WALL, collide=False)


def room_door(s, name, axis, at, c, y0, kind="room", swing=1):
    """A door in its frame (one of DOOR_LOCKS) standing in a doorway cut DOOR_FRAME_W by DOOR_FRAME_H at
    `c` along a wall (see `wall`), its leaf opening to the `swing` side, with the architraves that cover
    the wall's reveal round the frame; a locked one with an unseen block in its doorway for the agents."""
    template, overrides = DOOR_LOCKS[kind]
    # the model's leaf swings towards its own +z side
    yaw = (0 if swing > 0 else 180) if axis == "x" else (90 if swing > 0 else -90)
    x, z = (c, at) if axis == "x" else (at, c)
    obj = {"id": s.oid(name), "name": name, "template": template,
           "transform": {"position": r3((x, y0, z)), "rotation": [0, yaw, 0]}}
    if overrides:
        obj["overrides"] = overrides
    s.add(obj)
    half, band, out = DOOR_FRAME_W / 2, 0.08, WALL / 2 + 0.012
    trims = [(c - half - band + 0.035, c - half + 0.035, y0, y0 + DOOR_FRAME_H),
             (c + half - 0.035, c + half + band - 0.035, y0, y0 + DOOR_FRAME_H),
             (c - half - band + 0.035, c + half + band - 0.035, y0 + DOOR_FRAME_H - 0.035,
              y0 + DOOR_FRAME_H + band - 0.035)]
    for lo, hi, b0, b1 in trims:  # from the frame's face out to just proud of the wall, on both faces
        for d0, d1 in ((DOOR_FRAME_D / 2, out), (-out, -DOOR_FRAME_D / 2)):
            if axis == "x":
                box(s, name + "Trim", lo, hi, b0, b1, at + d0, at + d1, WHITE, collide=False)
            else:
                box(s, name + "Trim", at + d0, at + d1, b0, b1, lo, hi, WHITE, collide=False)
    if kind != "room":
        if axis == "x":
            blocker(s, name + "Block", c - DOOR_CUT_W / 2, c + DOOR_CUT_W / 2, y0, y0 + DOOR_FRAME_H, at - WALL / 2,
                    at + WALL / 2)
        else:
            blocker(s, name + "Block", at - WALL / 2, at + WALL / 2, y0, y0 + DOOR_FRAME_H, c - DOOR_CUT_W / 2,
                    c + DOOR_CUT_W / 2)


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


# ---- GRANDPA's house ---------------------------------------------------------------------------
#
# Plan (x to the right, z forward; the player comes up the garden path from the south, z = -19):
#
#   storey 1 (y 3.2)       x: -8 ........ -2 ... 2 ........ 8
#      z 6  +-----------+-------+----------+
#           | guest     | upper | bathroom |   (bathroom locked)
#      z 1  | bedroom   | hall  +----------+ z 0
#           +-----------+ stairs| study    |
#           | GRANDPA's | well  |          |
#      z -6 | bedroom   |       |          |
#           +-----------+-------+----------+
#   storey 0 (y 0): living room (west front), dining room (west back), hall with the stairs (middle),
#   kitchen (east front, the cellar stairs go down from it), workshop (east back, locked from the hall,
#   open to the garden). The cellar (y -2.6) lies under the kitchen.


def rig(s, start, exit_at, cash):
    """What every map holds: the sun, the player rig at `start` with its overlay, the pause layer, level
    music, the exit at `exit_at`, a bundle at each (x, y, z) of `cash` and the weapons' pool."""
    s.add({"id": "sun", "name": "Sun", "transform": {"rotation": [28, -35, 0]},
           "components": [{"type": "Light", "lightType": 0, "color": [1, 0.82, 0.62], "intensity": 0.9,
                           "shadows": True}]})
    s.add({"id": "player", "name": "Player", "template": "player", "transform": {"position": r3(start)},
           "overrides": {":FPSPlayer": {
               "healthGuiObj": "@levelHealthReadout", "hungerGuiObj": "@levelHungerReadout",
               "thirstGuiObj": "@levelThirstReadout", "usePlayerHunger": True, "usePlayerThirst": True,
               "catchBreath": "clip:cash", "pausemenu": "#pausemenu/PauseMenu", "lose": "#hud/Lose",
               "GoldText": "#hud/GoldText", "Score": "#hud/CashPopup", "lifeplayerbar": "#hud/HealthBar",
               "bulletON": "#hud/BulletOn", "bulletOFF": "#hud/BulletOff", "vornas": "#hud/Vornas",
               "reloadbut": "#hud/ReloadButton", "peebar": "#hud/PeeBar", "dinocount": "#hud/Clock"}}})
    # the football's kick zone rides with the player on every map (the kick without a ball is its too),
    # on a layer the use action's ray passes through, so a drawer or a remote by the feet can be used
    s.add({"id": "kickZone", "template": "props/kickzone", "parent": "player", "layer": 2})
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
    s.add({"id": "exit", "template": "levelExit", "transform": {"position": r3(exit_at)}})
    for i, (x, y, z) in enumerate(cash):
        s.add({"id": "cash%02d" % i, "template": "cash", "name": "Cash%02d" % i,
               "transform": {"position": r3((x, y, z))}})
    s.add({"id": "weaponPool", "template": "weapons/pool"})


def _find(s, oid):
    return next(o for o in s.objects if o["id"] == oid)


def enemies(s, spawners, zombies, robots, vornas, counts=None, delays=None, routes=()):
    """The map's enemies, after `rig`: the "NPC Manager" roster; zombie and robot groups under `wave`
    marks (each group shown when its enemy option is on); the five Vornas, Vorna0 to Vorna4,
    hidden until the player's start places them; and the survival WaveManager whose spawn points at
    `spawners` are released after its warm-up (`counts` NPCs each, one every `delays` seconds).
    Places are (x, y, z, yaw); a zombie's or a robot's place may name a route by a fifth item, the index
    of one of `routes` (each a list of (x, y, z) waypoints), which it walks there and back for good
    instead of standing watch."""
    assert len(vornas) == 5, "a map places five Vornas"
    for r, points in enumerate(routes):
        assert len(points) >= 2, "a patrol route has two waypoints or more"
        s.add({"id": "patrol%d" % r, "name": "PatrolRoute%d" % r, "components": [{"type": "PatrolRoute"}]})
        for k, point in enumerate(points):  # the route takes its children in order
            s.add({"id": "patrol%dPoint%d" % (r, k), "name": "Waypoint%d" % k, "parent": "patrol%d" % r,
                   "transform": {"position": r3(point)}})
    n = len(spawners)
    counts = counts or [5] * n
    delays = delays or [3 + i % 2 for i in range(n)]
    for i, (x, y, z, yaw) in enumerate(spawners):
        s.add({"id": "spawner%d" % i, "name": "Spawner%d" % i, "transform": {"position": r3((x, y, z)),
                                                                          "rotation": r3((0, yaw, 0))},
               "components": [{"type": "NpcSpawnPoint", "npcTemplates": ["@npc/zombie", "@npc/robot"],
                               "npcsToSpawn": 0, "pauseSpawning": True, "waveManager": "#wavemanager"}]})
    s.add({"id": "wavemanager", "name": "WaveManager", "components": [
        {"type": "wave"}, {"type": "AudioSource", "playOnEnable": False},
        {"type": "WaveManager", "NpcSpawners": ["#spawner%d" % i for i in range(n)],
         "waves": [{"NpcCounts": counts, "NpcDelay": delays}], "waveStartFx": "clip:explosion",
         "waveGuiObj": "@waveReadout", "warmupGuiObj": "@warmupReadout"}]})
    s.add({"id": "npcManager", "name": "NPC Manager", "components": [{"type": "FactionRoster"}]})
    for group, template, places, mark in (("Zombies", "npc/zombie", zombies, {}),
                                          ("Robots", "npc/robot", robots, {"robot": True})):
        gid = group.lower()
        s.add({"id": gid, "name": group, "components": [dict({"type": "wave"}, **mark)]})
        for i, (x, y, z, yaw, *route) in enumerate(places):
            # The zombies take turns among their three looks.
            look = template + ("", "2", "3")[i % 3] if template == "npc/zombie" else template
            npc = {"id": "%s%d" % (template[4:], i), "name": "%s%d" % (template[4:].capitalize(), i),
                   "template": look, "parent": gid,
                   "transform": {"position": r3((x, y, z)), "rotation": r3((0, yaw, 0))}}
            if route:
                assert route[0] < len(routes), "a patrol names one of the map's routes"
                npc["overrides"] = {":AI": {"waypointGroup": "#patrol%d" % route[0], "walkOnPatrol": True}}
            s.add(npc)
    for i, (x, y, z, yaw) in enumerate(vornas):
        s.add({"id": "vorna%d" % i, "name": "Vorna%d" % i, "template": "npc/vorna", "active": False,
               "transform": {"position": r3((x, y, z)), "rotation": r3((0, yaw, 0))},
               "overrides": {":AI": {"lifevorna": "#hud/VornaLife"}}})
    player = _find(s, "player")["overrides"][":FPSPlayer"]
    player.update({"Vorna%d" % i: "#vorna%d" % i for i in range(5)})
    hud = _find(s, "hud")["overrides"]
    hud["Win:Final"] = {"WaveManager": "#wavemanager"}
    hud["Lose:Final"] = {"WaveManager": "#wavemanager"}


def brawl_ring(s, x, z, size=6.0, y=0.0):
    """A brawl zone: inside it the player's punches are the brawl's; a red mat shows where it is."""
    s.add({"id": s.oid("brawl"), "name": "BrawlRing", "transform": {"position": r3((x, y, z))},
           "components": [{"type": "BoxCollider", "size": r3((size, 3, size)), "center": [0, 1.5, 0],
                           "isTrigger": True}, {"type": "detectbrawls"}]})
    ring = s.objects[-1]["id"]
    s.add({"id": s.oid("brawlFloor"), "name": "BrawlFloor", "parent": ring,
           "transform": {"position": [0, 0.02, 0], "scale": r3((size, 0.04, size))},
           "components": [{"type": "MeshRenderer", "mesh": "cube",
                           "materials": [material([0.75, 0.2, 0.2], "checker")]}]})


def taser_probe(s, x, z, y=0.0):
    """A taser probe: a yellow post that stings the player once until the taser is re-armed."""
    s.add({"id": s.oid("taser"), "name": "TaserProbe", "transform": {"position": r3((x, y, z))},
           "components": [{"type": "BoxCollider", "size": [1.2, 2, 1.2], "center": [0, 1, 0], "isTrigger": True},
                          {"type": "blocktasers"}]})
    probe = s.objects[-1]["id"]
    s.add({"id": s.oid("taserPost"), "name": "TaserPost", "parent": probe,
           "transform": {"position": [0, 0.9, 0], "scale": [0.3, 1.8, 0.3]},
           "components": [{"type": "MeshRenderer", "mesh": "cube",
                           "materials": [material([0.95, 0.85, 0.1], "checker")]}]})


def model(s, name, model_name, x, y, z, yaw=0, size=None, centre=None, scale=None):
    """A placed model (content/models/NAME.glb) standing at (x, y, z), turned `yaw` degrees; with
    `size` a box collider of that size (centred `centre` above its origin, the middle of the size
    when not given) that keeps agents out and is navigation geometry."""
    obj = {"id": s.oid(name), "name": name, "model": model_name,
           "transform": {"position": r3((x, y, z)), "rotation": r3((0, yaw, 0))}}
    if scale:
        obj["transform"]["scale"] = r3(scale)
    if size:
        c = centre or (0, size[1] / 2, 0)
        obj["components"] = [{"type": "BoxCollider", "size": r3(size), "center": r3(c), "walkable": True}]
    return s.add(obj)


def prop(s, template, x, y, z, name, yaw=0):
    """A prop placed by its template (props/crate, props/barrel...), turned `yaw` degrees; its id is its
    name in lower case."""
    obj = {"id": name.lower(), "template": template, "name": name, "transform": {"position": r3((x, y, z))}}
    if yaw:
        obj["transform"]["rotation"] = r3((0, yaw, 0))
    s.add(obj)


def blocker(s, name, x0, x1, y0, y1, z0, z1):
    """An unseen box that keeps the player and the agents out, for models with no collider of their own
    (a row of shelves, the bar's counter)."""
    s.add({"id": s.oid(name), "name": name,
           "transform": {"position": r3(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2))},
           "components": [{"type": "BoxCollider", "size": r3((x1 - x0, y1 - y0, z1 - z0)), "walkable": True}]})


def glow(s, name, x0, x1, y0, y1, z0, z1, color):
    """A box that glows (fluorescent tubes, neon, a freezer's lit glass): a look, no collider."""
    return solid(s, name, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), color,
                 collide=False, glow=True)


def point_light(s, name, pos, color=(1.0, 1.0, 1.0), intensity=1.0, light_range=10.0, flick=None):
    """A point light; with `flick` it is a strobe, on and off for `flick` seconds each."""
    comps = [{"type": "Light", "lightType": 1, "color": r3(color), "intensity": intensity, "range": light_range}]
    if flick:
        comps.append({"type": "strobelight", "flick": flick})
    s.add({"id": s.oid(name), "name": name, "transform": {"position": r3(pos)}, "components": comps})


def sign(s, name, text, pos, color, size=0.09, yaw=0):
    """Lettering in the world, read from its -z side (turn it with `yaw`)."""
    obj = {"id": s.oid(name), "name": name, "transform": {"position": r3(pos)},
           "components": [{"type": "TextMesh", "text": text, "fontSize": 96, "characterSize": size, "anchor": 4,
                           "alignment": 1, "color": r3(color)}]}
    if yaw:
        obj["transform"]["rotation"] = [0, yaw, 0]
    s.add(obj)


def car(s, x, z, color, along="z", name="Car"):
    """A parked car, its length along `along`: the body blocks, the cabin and the wheels are looks.
    Returns the height of its bonnet."""
    lx, lz = (0.9, 2.1) if along == "z" else (2.1, 0.9)
    box(s, name, x - lx, x + lx, 0.3, 1.05, z - lz, z + lz, color, "noise", 0.5)
    cx, cz = (0.8, 1.1) if along == "z" else (1.1, 0.8)
    dx, dz = (0.0, -0.2) if along == "z" else (-0.2, 0.0)
    box(s, name + "Cabin", x + dx - cx, x + dx + cx, 1.05, 1.6, z + dz - cz, z + dz + cz, [0.25, 0.32, 0.4],
        collide=False)
    for sa in (-1, 1):
        for sb in (-1, 1):
            if along == "z":
                c, rot = (x + sa * 0.85, 0.32, z + sb * 1.35), (0, 0, 90)
            else:
                c, rot = (x + sb * 1.35, 0.32, z + sa * 0.85), (90, 0, 0)
            solid(s, name + "Wheel", c, (0.62, 0.12, 0.62), [0.1, 0.1, 0.1], mesh="cylinder", rotation=rot,
                  collide=False)
    return 1.05


def furniture(s, template, x, y, z, name, yaw, size):
    """A piece of furniture the player uses (props/commode, props/wardrobe, props/mysterybox...) turned
    `yaw` degrees (0, 90, 180 or -90), with an unseen box of `size` (w, h, d in its own axes) that
    keeps agents walking round it: its own colliders are physics only."""
    prop(s, template, x, y, z, name, yaw)
    w, h, d = size
    if yaw % 180:
        w, d = d, w
    blocker(s, name + "Blocker", x - w / 2, x + w / 2, y, y + h, z - d / 2, z + d / 2)


def friends(s, kids, tarviks, info_at, escape_at, football=None):
    """The player's side and the level's small games, after `rig`: the kid hides at one of the four
    places of `kids` (kidposition picks it when the level loads); walking past `info_at` shows the HUD's hint
    for ten seconds (kidinfo) and lights the green beacon over `escape_at` for good, where a kid led
    there is taken home (kidscape). `tarvik` stands at one of `tarviks` (two or more: TarvikPosition
    picks one, on day 1 always the second). With `football` (x, z, goal x, goal z, goal yaw) a ball
    lies on the ground there with its goal. Places are (x, y, z, yaw)."""
    assert len(kids) == 4, "the kid has four hiding places"
    assert len(tarviks) >= 2, "tarvik has two places or more"
    s.add({"id": "friends", "name": "Friends"})
    for i, (x, y, z, yaw) in enumerate(kids):
        s.add({"id": "kid%d" % i, "name": "Kid%d" % i, "template": "npc/kid", "parent": "friends", "active": False,
               "transform": {"position": r3((x, y, z)), "rotation": [0, yaw, 0]}})
        # what a kid's escape zone knows him by: a small trigger at his feet, off the rays' layers
        s.add({"id": "kid%dFeet" % i, "name": "KidFeet", "parent": "kid%d" % i, "tag": "kid1", "layer": 2,
               "transform": {"position": [0, 0.15, 0]},
               "components": [{"type": "SphereCollider", "radius": 0.12, "isTrigger": True},
                              {"type": "Rigidbody", "isKinematic": True}]})
    s.add({"id": "kidPosition", "name": "KidPosition",
           "components": [{"type": "kidposition", "kid": "#kid0", "kid2": "#kid1", "kid3": "#kid2", "kid4": "#kid3"}]})
    ex, ey, ez = escape_at
    beacon = glow(s, "KidBeacon", ex - 0.15, ex + 0.15, ey, ey + 3.0, ez - 0.15, ez + 0.15, [0.3, 1.0, 0.4])
    beacon["active"] = False
    s.add({"id": "kidInfo", "name": "KidInfo", "transform": {"position": r3(info_at)},
           "components": [{"type": "BoxCollider", "size": [3, 2.5, 3], "center": [0, 1.25, 0], "isTrigger": True},
                          {"type": "kidinfo", "info": "#hud/KidHint", "signal": "#" + beacon["id"]}]})
    s.add({"id": "kidScape", "name": "KidScape", "transform": {"position": r3(escape_at)},
           "components": [{"type": "BoxCollider", "size": [2, 1, 2], "center": [0, 0.5, 0], "isTrigger": True},
                          {"type": "kidscape"}]})
    for i, (x, y, z, yaw) in enumerate(tarviks):
        s.add({"id": "tarvik%d" % i, "name": "Tarvik%d" % i, "template": "npc/tarvik", "parent": "friends",
               "active": False, "transform": {"position": r3((x, y, z)), "rotation": [0, yaw, 0]}})
    s.add({"id": "tarvikPosition", "name": "TarvikPosition",
           "components": [{"type": "TarvikPosition", "Tarvik": ["#tarvik%d" % i for i in range(len(tarviks))]}]})
    if football:
        bx, bz, gx, gz, gyaw = football
        prop(s, "props/goal", gx, 0, gz, "Goal", yaw=gyaw)
        prop(s, "props/footballPlaced", bx, 0.11, bz, "Football")


# What the renderer may leave out on every map (docs/rendering.md, "What a view leaves out"): a mesh
# is drawn while its bounding radius spans at least DETAIL_PIXELS pixels of the view. On the software
# renderer's half-size view that lets a cash bundle go at about 35 m and a book at about 18 m; a full
# 720-line view keeps them twice as far, a sniper's scope farther still.
DETAIL_PIXELS = 3.5


def cull(rooms=None):
    """The scene's `render` "cull" settings: the detail in pixels, and `rooms` (a list of {"name", "box",
    "sees"}) where an indoor map says which rooms show from which."""
    c = {"detailPixels": DETAIL_PIXELS}
    if rooms:
        c["rooms"] = [dict(room, box=r3(room["box"])) for room in rooms]
    return c


# The look of the Characters showroom: a high warm-white sun that casts shadows, a clear blue sky, a
# cool ambient low enough for the shadows to read, and a haze in the horizon's colour.
SHOWROOM_LOOK = {
    "ambient": [0.42, 0.44, 0.5], "skyTop": [0.25, 0.45, 0.82], "skyHorizon": [0.78, 0.85, 0.93],
    "fog": {"enabled": True, "color": [0.78, 0.85, 0.93], "start": 25, "end": 120},
    "sun": {"rotation": [50, -30, 0], "color": [1, 0.96, 0.88], "intensity": 1.05, "shadows": True},
}


def showroom_look(s, sun_rotation=None, fog_start=None, fog_end=None):
    """Gives the map the showroom's light, fog and shadows, after `rig`: sets the sun (turned to
    `sun_rotation` where the map's buildings want their fronts lit) and returns the scene's `render`
    settings, the haze starting at `fog_start` and ending at `fog_end` metres where the map is larger
    than the showroom's view."""
    look = SHOWROOM_LOOK
    sun = _find(s, "sun")
    sun["transform"]["rotation"] = list(sun_rotation or look["sun"]["rotation"])
    sun["components"][0].update({k: v for k, v in look["sun"].items() if k != "rotation"})
    fog = dict(look["fog"])
    fog["start"] = fog_start if fog_start is not None else fog["start"]
    fog["end"] = fog_end if fog_end is not None else fog["end"]
    return {"ambient": list(look["ambient"]), "skyTop": list(look["skyTop"]), "skyHorizon": list(look["skyHorizon"]),
            "fog": fog, "cull": cull()}


# The pieces that open on the furniture the player uses, in the template's own axes: the footprint of
# its body (half width, half depth, height) and its drawers (by the height of their middle) or its doors.
SHUT_IN = {
    "props/commode": ((0.45, 0.21, 0.85), [("FPH_Commode_001", 0.69), ("FPH_Commode_002", 0.45),
                                            ("FPH_Commode_003", 0.21)]),
    "props/bedsidetable": ((0.225, 0.19, 0.55), [("FPH_BedSideTable_001", 0.41)]),
    "props/bedsidetable2": ((0.25, 0.2, 0.6), [("FPH_BedSideTableTwo_001", 0.445), ("FPH_BedSideTableTwo_002", 0.205)]),
    "props/wardrobe": ((0.55, 0.29, 2.0), [("FPH_Closet_001", None), ("FPH_Closet_002", None)]),
    "props/cabinet": ((0.41, 0.25, 0.9), [("DoorCabinet01", None), ("DoorCabinet02", None)]),
}


def shut_in(s):
    """Ties each bundle of cash lying inside a piece of furniture the player opens to what shuts it in: the
    drawer it lies in, or the doors in front of it. The bundle is taken only once one of them is open.
    Called last, when the map's cash and furniture are all placed."""
    pieces = [o for o in s.objects if o.get("template") in SHUT_IN]
    for cash in (o for o in s.objects if o.get("template") == "cash"):
        cx, cy, cz = cash["transform"]["position"]
        for piece in pieces:
            (hw, hd, h), parts = SHUT_IN[piece["template"]]
            px, py, pz = piece["transform"]["position"]
            yaw = math.radians(piece["transform"].get("rotation", [0, 0, 0])[1])
            dx, dz = cx - px, cz - pz
            lx = dx * math.cos(yaw) - dz * math.sin(yaw)
            lz = dx * math.sin(yaw) + dz * math.cos(yaw)
            ly = cy - py
            if abs(lx) > hw or abs(lz) > hd or not 0 <= ly < h - 0.05:
                continue
            if parts[0][1] is None:  # doors: any of them lets the player reach in
                names = [name for name, _ in parts]
            else:  # drawers: the one whose middle is nearest the bundle's
                names = [min(parts, key=lambda p: abs(p[1] - (ly + 0.07)))[0]]
            cash.setdefault("overrides", {})[":CashPickup"] = {"shutIn": ["#%s/%s" % (piece["id"], n) for n in names]}
            break


def page(s, places):
    """The level's page, after `rig`: it lies flat at one of the three (x, y, z) of `places`, spots on the
    map's floors (y the floor's height) that reward exploring; pageposition picks one as the level loads."""
    assert len(places) == 3, "the page has three hiding places"
    s.add({"id": "page", "name": "Page", "template": "page", "transform": {"position": r3(places[0])},
           "overrides": {":pageposition": {"places": [r3((x, y + 0.01, z)) for x, y, z in places]}}})
