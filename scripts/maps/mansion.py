"""The mansion (MANSION): a grand two-storey house of pale stone with a portico, a double-height hall
with a staircase up to a gallery, a library, a drawing room, a dining room and a kitchen, bedrooms and
a study upstairs; a garage with the golf car, a pool terrace with a pool house behind, lawns, an
avenue of trees, a fountain and a rose garden inside a walled park on a bright afternoon."""

import math

from maps.kit import *  # noqa: F401,F403

# Plan (x to the right, z forward; the player comes through the gate in the south wall, z = -40):
#
#   z 40  +----------------------------- park wall ------------------------------+
#         |                         exit (z 35)                                  |
#         |  pool house        [  pool terrace, the pool  ]   bar                |
#   z 10  |  rose garden   +-----------+-----------+-----------+                 |
#         |                | library   |           | dining    |                 |
#   z 2   |                +-----------+   hall    +-----------+   garage        |
#         |                | drawing   | (stairs)  | kitchen   |   (golf car)    |
#   z -6  |                +-----------+-----------+-----------+                 |
#         |                        portico                                       |
#         |   lawn, gazebo      fountain (z -24)        lawn                     |
#         |               avenue of trees along the drive                        |
#   z -40 +------------------------------ gate ----------------------------------+
#        x -40                          x 0                                   x 40
#
#   upper floor (y 3.2): the master bedroom over the library, the guest room over the drawing room,
#   the study over the dining room, the bathroom over the kitchen; the gallery runs round the hall's
#   void and across its back, where the stairs arrive.

PARK = 40.0  # the park wall's half size
HOUSE = (-18.0, 18.0, -6.0, 10.0)
HALL = (-5.0, 5.0)  # x span of the hall
VOID = (-3.0, 3.0, -6.0, 4.8)  # the hall's double-height part, the stairs inside it
STAIR = (-1.5, 1.5, 0.0)  # x span of the grand staircase and the z of its foot; it climbs towards +z
GARAGE = (22.0, 34.0, -8.0, 4.0)
POOL_AT = (0.0, 21.0)
POOL_SCALE = 1.5
POOL = (-6.15, 6.15, 17.85, 24.15)  # the basin's hole in the terrace (the model's outer walls)
POOL_DEEP = 1.4  # the pool model (1.5 m deep) stretched down: 2.1 m to its floor, deep enough to dive
POOL_FLOOR = -1.5 * POOL_DEEP
POOL_SURFACE = -0.15 * POOL_DEEP  # the model's own water surface
POOL_HOUSE = (-26.0, -17.0, 15.0, 23.0)

STONE_WALL = [0.95, 0.9, 0.8]  # pale sandstone
STONE_TRIM = [0.98, 0.96, 0.9]
MARBLE = [0.96, 0.93, 0.86]
PARQUET = [0.9, 0.72, 0.55]
HEDGE = [0.55, 0.75, 0.5]
GRAVEL = [0.92, 0.86, 0.74]
WATER = [0.35, 0.62, 0.85, 0.6]
RED_CARPET = [0.65, 0.12, 0.14]

CASH = []  # (x, y, z) of every bundle, filled while furnishing


def cash_at(x, y, z):
    CASH.append((x, y, z))


def cash_row(x0, z0, x1, z1, n, y=0.0):
    """n bundles evenly along a line from (x0, z0) to (x1, z1)."""
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0.5
        cash_at(x0 + (x1 - x0) * t, y, z0 + (z1 - z0) * t)


def placed(s, name, model, pos, yaw=0.0, size=None, center=None, scale=None, walkable=True):
    """A model standing at pos, turned by yaw degrees (its front faces +z at yaw 0), with a box collider
    of `size` (in the model's own units) centred at `center` (default: on the floor under its middle)."""
    obj = {"id": s.oid(name), "name": name, "transform": {"position": r3(pos)}, "model": model}
    if yaw:
        obj["transform"]["rotation"] = [0, round(yaw, 2), 0]
    if scale:
        obj["transform"]["scale"] = r3(scale)
    if size:
        c = center if center is not None else (0, size[1] / 2, 0)
        obj["components"] = [{"type": "BoxCollider", "size": r3(size), "center": r3(c), "walkable": walkable}]
    return s.add(obj)


def column(s, name, x, z, h, r=0.3, y=0.0, color=STONE_TRIM):
    """A round column with a square base and capital."""
    solid(s, name, (x, y + h / 2, z), (2 * r, h / 2, 2 * r), color, "noise", mesh="cylinder", collide=False)
    box(s, name + "Base", x - r - 0.08, x + r + 0.08, y, y + 0.3, z - r - 0.08, z + r + 0.08, color, "noise")
    box(s, name + "Capital", x - r - 0.1, x + r + 0.1, y + h - 0.25, y + h, z - r - 0.1, z + r + 0.1, color,
        "noise", collide=False)


def hedge(s, name, x0, x1, z0, z1, h=1.3):
    box(s, name, x0, x1, 0, h, z0, z1, HEDGE, "grass", 0.8)


def flower_bed(s, x, z, w, d, bloom, name="FlowerBed"):
    """A raised bed of dark earth along z with clumps of leaves and flowers on it."""
    box(s, name, x - w / 2, x + w / 2, 0, 0.22, z - d / 2, z + d / 2, [0.42, 0.3, 0.22], "noise", collide=False)
    n = max(2, round(d / 0.8))
    for i in range(n):
        cz = z - d / 2 + (i + 0.5) * d / n
        solid(s, name + "Leaves", (x, 0.35, cz), (w * 0.8, 0.4, d / n * 0.95), [0.3, 0.55, 0.25], "grass",
              mesh="sphere", collide=False)
        solid(s, name + "Flowers", (x + (0.15 if i % 2 else -0.15), 0.55, cz), (w * 0.5, 0.2, d / n * 0.6), bloom,
              "noise", mesh="sphere", collide=False)


def lounger(s, x, z, yaw, name="Lounger"):
    """A pool lounger: a white frame, a striped cushion and a raised back."""
    along_x = yaw in (90, 270)
    w, l = (1.8, 0.7) if along_x else (0.7, 1.8)
    box(s, name, x - w / 2, x + w / 2, 0, 0.35, z - l / 2, z + l / 2, WHITE, None)
    box(s, name + "Cushion", x - w / 2 + 0.05, x + w / 2 - 0.05, 0.35, 0.42, z - l / 2 + 0.05, z + l / 2 - 0.05,
        [0.2, 0.45, 0.75], "fabric", collide=False)
    back = -1 if yaw in (0, 270) else 1
    if along_x:
        bx = x + back * (w / 2 - 0.2)
        solid(s, name + "Back", (bx, 0.65, z), (0.08, 0.6, l - 0.1), WHITE, rotation=(0, 0, -back * 35),
              collide=False)
    else:
        bz = z + back * (l / 2 - 0.2)
        solid(s, name + "Back", (x, 0.65, bz), (w - 0.1, 0.6, 0.08), WHITE, rotation=(back * 35, 0, 0),
              collide=False)


def parasol(s, x, z, color, name="Parasol"):
    solid(s, name + "Pole", (x, 1.2, z), (0.06, 1.2, 0.06), WHITE, mesh="cylinder", collide=False)
    solid(s, name, (x, 2.4, z), (2.6, 0.5, 2.6), color, "noise", mesh="sphere", collide=False)


def prop(s, ident, name, template, pos, yaw=0):
    obj = {"id": ident, "template": template, "name": name, "transform": {"position": r3(pos)}}
    if yaw:
        obj["transform"]["rotation"] = [0, yaw, 0]
    return s.add(obj)


def stands(s):
    """The rewards of exploring: the mystery box in the garage (its prize appears in front of it), the
    pupkin bottle's stand by the pool bar, the throwing knife's under the gallery, piles of cash on
    stands in the maze's heart, the study and the pool house."""
    prop(s, "mysteryBox", "MysteryBox", "props/mysterybox", (23.0, 0, -4.2), yaw=90)
    prop(s, "bottleStand", "BottleStand", "props/bottleStand", (12.6, 0, 17.2))
    prop(s, "knifeStand", "KnifeStand", "props/knifeStand", (-2.4, 0, 9.2))
    for i, pos in enumerate(((-31.5, 0, 1.0), (16.6, STOREY, 7.0), (-25.0, 0, 18.0))):
        prop(s, "cashStand%d" % i, "CashStand%d" % i, "props/cashstand", pos)


def grounds(s):
    """The walled park: lawns, the drive with its avenue and fountain, the rose garden, the gazebo."""
    p = PARK
    gx0, gx1, gz0, gz1 = GARAGE
    slab(s, "Ground", (-p, p, -p, p), [HOUSE, GARAGE, POOL, POOL_HOUSE], -1.0, 0.0, [0.78, 0.95, 0.7], "grass", 0.35)
    # the park wall with the gate in the south; a block outside the gate keeps the player in
    for name, x0, x1, z0, z1 in (("ParkWallSouth", -p, -3.5, -p - 0.6, -p), ("ParkWallSouth", 3.5, p, -p - 0.6, -p),
                                 ("ParkWallNorth", -p, p, p, p + 0.6), ("ParkWallWest", -p - 0.6, -p, -p, p),
                                 ("ParkWallEast", p, p + 0.6, -p, p)):
        box(s, name, x0, x1, 0, 2.6, z0, z1, STONE_WALL, "brick", 0.6)
        box(s, name + "Coping", x0 - 0.08, x1 + 0.08, 2.6, 2.75, z0 - 0.08, z1 + 0.08, STONE_TRIM, "noise",
            collide=False)
    for gx in (-3.9, 3.9):
        box(s, "GatePier", gx - 0.45, gx + 0.45, 0, 3.4, -p - 0.75, -p + 0.15, STONE_TRIM, "noise")
        solid(s, "GatePierBall", (gx, 3.7, -p - 0.3), (0.6, 0.6, 0.6), STONE_TRIM, "noise", mesh="sphere",
              collide=False)
    box(s, "GateBlock", -3.5, 3.5, 0, 2.6, -p - 1.4, -p - 1.2, [0.2, 0.22, 0.2])  # iron gate, closed behind
    for i in range(8):
        box(s, "GateBar", -3.3 + i * 0.94, -3.2 + i * 0.94, 0, 2.5, -p - 1.3, -p - 1.25, [0.15, 0.15, 0.15],
            collide=False)

    # the drive from the gate to the portico, round the fountain, and a branch to the garage
    box(s, "Drive", -2.5, 2.5, 0.0, 0.02, -p, -12.5, GRAVEL, "noise", 0.7, collide=False)
    solid(s, "FountainCircle", (0, 0.015, -24), (13, 0.015, 13), GRAVEL, "noise", 0.7, mesh="cylinder",
          collide=False)
    box(s, "GarageDrive", 2.5, gx1 - 3.0, 0.0, 0.02, -15.5, -12.5, GRAVEL, "noise", 0.7, collide=False)
    box(s, "GarageApron", 25.0, gx1 - 3.0, 0.0, 0.02, -12.5, gz0, GRAVEL, "noise", 0.7, collide=False)
    box(s, "Forecourt", -9, 9, 0.0, 0.02, -12.5, -6, GRAVEL, "noise", 0.7, collide=False)
    # the fountain: a stone basin of water with a two-tier bowl
    solid(s, "FountainBasin", (0, 0.3, -24), (5.0, 0.3, 5.0), STONE_TRIM, "noise", mesh="cylinder")
    solid(s, "FountainWater", (0, 0.62, -24), (4.5, 0.02, 4.5), WATER, mesh="cylinder", collide=False)
    solid(s, "FountainShaft", (0, 1.4, -24), (0.5, 0.9, 0.5), STONE_TRIM, "noise", mesh="cylinder", collide=False)
    solid(s, "FountainBowl", (0, 2.2, -24), (2.2, 0.15, 2.2), STONE_TRIM, "noise", mesh="cylinder", collide=False)
    solid(s, "FountainBowlWater", (0, 2.36, -24), (1.9, 0.02, 1.9), WATER, mesh="cylinder", collide=False)
    solid(s, "FountainTop", (0, 2.8, -24), (0.45, 0.6, 0.45), STONE_TRIM, "noise", mesh="sphere", collide=False)
    # the avenue: trees both sides of the drive, lamp posts between them
    for i, z in enumerate((-35, -29, -19, -13)):
        for side in (-1, 1):
            placed(s, "AvenueTree", "tree", (side * 6.5, 0, z), yaw=(i * 47 + side * 30) % 360,
                   size=(0.5, 3.0, 0.5))
    for z in (-32, -16):
        for side in (-1, 1):
            placed(s, "LampPost", "lamp", (side * 3.3, 0, z), yaw=90 if side < 0 else 270, size=(0.3, 4.0, 0.3))
    # lawns: hedges framing them, pines at the corners, flower beds
    for side in (-1, 1):
        hedge(s, "LawnHedge", side * 9 - 0.4, side * 9 + 0.4, -36, -30)
        hedge(s, "LawnHedge", side * 9 - 0.4, side * 9 + 0.4, -18, -12)
        for pz in (-37, -9):
            placed(s, "Pine", "pine", (side * 36.5, 0, pz), yaw=(pz * 13) % 360, size=(0.5, 3.0, 0.5))
        for bz, bloom in ((-27, [0.9, 0.25, 0.35]), (-21, [0.98, 0.82, 0.25])):
            flower_bed(s, side * 10.5, bz, 1.6, 4.0, bloom)
    for bx, bz in ((-15, -35), (15, -35), (-20, -14), (20, -14), (-31, -31), (31, -27)):
        placed(s, "Bush", "bush", (bx, 0, bz), yaw=(bx * 7) % 360)
    # the gazebo on the west lawn: six columns under a dome, a bench inside
    gzx, gzz = -24.0, -24.0
    box(s, "GazeboFloor", gzx - 3.2, gzx + 3.2, 0, 0.15, gzz - 3.2, gzz + 3.2, STONE_TRIM, "tiles", 0.8)
    for k in range(6):
        a = math.radians(30 + 60 * k)
        column(s, "GazeboColumn", gzx + 2.7 * math.cos(a), gzz + 2.7 * math.sin(a), 2.6, 0.15, 0.15)
    solid(s, "GazeboRoof", (gzx, 2.95, gzz), (6.6, 0.25, 6.6), STONE_TRIM, "noise", mesh="cylinder", collide=False)
    solid(s, "GazeboDome", (gzx, 3.2, gzz), (5.6, 2.0, 5.6), [0.55, 0.7, 0.65], "noise", mesh="sphere", collide=False)
    placed(s, "GazeboBench", "bench", (gzx, 0.15, gzz + 1.6), yaw=180, size=(1.8, 0.85, 0.6), center=(0, 0.42, -0.05))
    # the east lawn: a stone bench and a sundial
    placed(s, "LawnBench", "bench", (22, 0, -30), yaw=0, size=(1.8, 0.85, 0.6), center=(0, 0.42, -0.05))
    solid(s, "Sundial", (22, 0.5, -24), (0.5, 0.5, 0.5), STONE_TRIM, "noise", mesh="cylinder")
    box(s, "SundialPlate", 21.6, 22.4, 1.0, 1.05, -24.4, -23.6, [0.7, 0.6, 0.3], collide=False)

    cash_row(-3.4, -36.0, -3.4, -14.0, 5)  # along the drive's left edge
    cash_at(0, 0, -27.3)  # before the fountain
    cash_at(2.6, 0, -24.0)
    cash_at(-2.8, 0, -21.0)
    for side in (-1, 1):
        cash_at(side * 6.5, 0, -34.0)  # under the avenue's trees
        cash_at(side * 6.5, 0, -18.0)
        cash_at(side * 10.5, 0, -29.6)  # by the flower beds
        cash_at(side * 35.5, 0, -36.0)  # by the corner pines
    cash_at(gzx, 0.15, gzz)  # in the gazebo
    cash_at(gzx + 0.5, 0.6, gzz + 1.6)  # on its bench
    cash_at(22, 0.45, -30)  # on the lawn bench
    cash_at(22, 0, -22.8)  # by the sundial
    cash_at(-15, 0, -33.8)
    cash_at(15, 0, -33.8)
    cash_at(-31, 0, -29.8)
    cash_at(30.0, 0, -26.0)
    cash_at(-32, 0, -14)
    cash_at(33, 0, -17)


def rose_garden(s):
    """West of the house: a small maze of hedges round a statue, roses in beds."""
    x0, x1, z0, z1 = -36.0, -22.0, -4.0, 12.0
    hedge(s, "MazeHedge", x0, x1, z0, z0 + 0.8, 1.6)
    hedge(s, "MazeHedge", x0, x1 - 4, z1 - 0.8, z1, 1.6)
    hedge(s, "MazeHedge", x0, x0 + 0.8, z0, z1, 1.6)
    hedge(s, "MazeHedge", x1 - 0.8, x1, z0, z1 - 4, 1.6)  # the way in is at the north-east corner
    hedge(s, "MazeHedge", x0 + 3, x1 - 3, z0 + 3.5, z0 + 4.3, 1.6)
    hedge(s, "MazeHedge", x0 + 3, x0 + 3.8, z0 + 4.3, z1 - 3, 1.6)
    hedge(s, "MazeHedge", x0 + 6.5, x1 - 0.8, z1 - 3.8, z1 - 3.0, 1.6)
    cx, cz = -29.0, 4.0
    box(s, "StatuePlinth", cx - 0.6, cx + 0.6, 0, 1.2, cz - 0.6, cz + 0.6, STONE_TRIM, "noise")
    solid(s, "Statue", (cx, 1.9, cz), (0.5, 0.7, 0.4), STONE_TRIM, "noise", mesh="cylinder", collide=False)
    solid(s, "StatueHead", (cx, 2.8, cz), (0.35, 0.35, 0.35), STONE_TRIM, "noise", mesh="sphere", collide=False)
    for bx, bz, col in ((-33.5, 7.0, [0.85, 0.2, 0.3]), (-25.5, 1.5, [0.98, 0.7, 0.8]), (-25.5, 6.5, [0.85, 0.2, 0.3])):
        flower_bed(s, bx, bz, 1.8, 2.4, col, name="RoseBed")
    cash_at(cx + 1.2, 0, cz)  # at the statue
    cash_at(cx - 1.2, 0, cz + 1.0)
    cash_at(-34.6, 0, 10.6)  # deep in the maze
    cash_at(-34.6, 0, -2.6)
    cash_at(-23.6, 0, -2.6)
    cash_at(-26.0, 0, 10.6)
    cash_at(-31.0, 0, -1.4)
    cash_at(-33.4, 0, 3.0)
    # the strip between the maze and the house
    cash_row(-20.5, -4.0, -20.5, 9.0, 3)


def house_shell(s):
    """Floors, ceilings, the façade with its windows and doors, the roof and the portico."""
    x0, x1, z0, z1 = HOUSE
    up = STOREY
    hx0, hx1 = HALL
    vx0, vx1, vz0, vz1 = VOID
    # ground floor: marble in the hall, parquet in the west wing, oak in the dining room, tiles in the kitchen
    slab(s, "FloorHall", (hx0, hx1, z0, z1), [], -0.3, 0.0, MARBLE, "checker", 0.5)
    slab(s, "FloorWest", (x0, hx0, z0, z1), [], -0.3, 0.0, PARQUET, "wood", 0.6)
    slab(s, "FloorDining", (hx1, x1, 2, z1), [], -0.3, 0.0, OAK, "wood", 0.6)
    slab(s, "FloorKitchen", (hx1, x1, z0, 2), [], -0.3, 0.0, WHITE, "tiles", 0.7)
    # the upper floor round the hall's void; plaster under it and a high ceiling over everything
    slab(s, "FloorUpper", (x0, x1, z0, z1), [VOID], up - 0.2, up, PARQUET, "wood", 0.6)
    slab(s, "CeilingLower", (x0, x1, z0, z1), [(vx0 - 0.01, vx1 + 0.01, vz0 - 0.01, vz1 + 0.01)], up - 0.23, up - 0.2,
         PLASTER, None, collide=False)
    box(s, "Ceiling", x0, x1, 2 * up - 0.01, 2 * up + 0.2, z0, z1, PLASTER, None, collide=False)
    # a coffered look over the hall: beams across the void
    for bz in (-3.0, 0.0, 3.0):
        box(s, "HallBeam", vx0, vx1, 2 * up - 0.35, 2 * up - 0.01, bz - 0.15, bz + 0.15, STONE_TRIM, "noise",
            collide=False)

    wing_windows = [(-15, 1.6, "window"), (-11.5, 1.6, "window"), (-8, 1.6, "window"), (8, 1.6, "window"),
                    (11.5, 1.6, "window"), (15, 1.6, "window"), (-3.6, 1.2, "window"), (3.6, 1.2, "window")]
    for level, y in ((0, 0.0), (1, up)):
        middle = (0, 2.4, "door") if level == 0 else (0, 2.2, "window")
        back = (0, 2.0, "door") if level == 0 else (0, 2.0, "window")
        wall(s, "FacadeSouth%d" % level, "x", z0, x0 - WALL / 2, x1 + WALL / 2, y, wing_windows + [middle],
             STONE_WALL, "tiles")
        wall(s, "FacadeNorth%d" % level, "x", z1, x0 - WALL / 2, x1 + WALL / 2, y, wing_windows + [back],
             STONE_WALL, "tiles")
        wall(s, "FacadeWest%d" % level, "z", x0, z0, z1, y, [(-2, 1.6, "window"), (6, 1.6, "window")],
             STONE_WALL, "tiles")
        east = [(6, 1.6, "window")] + ([(-2, 1.2, "door")] if level == 0 else [(-2, 1.6, "window")])
        wall(s, "FacadeEast%d" % level, "z", x1, z0, z1, y, east, STONE_WALL, "tiles")
    # string course, plinth and cornice: pale bands round the house
    for name, y0, y1, out in (("Plinth", 0.0, 0.45, 0.12), ("StringCourse", up - 0.1, up + 0.12, 0.1),
                              ("Cornice", 2 * up + 0.05, 2 * up + 0.4, 0.25)):
        box(s, name + "S", x0 - out, x1 + out, y0, y1, z0 - WALL / 2 - out, z0 - WALL / 2, STONE_TRIM, "noise",
            collide=False)
        box(s, name + "N", x0 - out, x1 + out, y0, y1, z1 + WALL / 2, z1 + WALL / 2 + out, STONE_TRIM, "noise",
            collide=False)
        box(s, name + "W", x0 - WALL / 2 - out, x0 - WALL / 2, y0, y1, z0, z1, STONE_TRIM, "noise", collide=False)
        box(s, name + "E", x1 + WALL / 2, x1 + WALL / 2 + out, y0, y1, z0, z1, STONE_TRIM, "noise", collide=False)
    # the roof: flat behind a balustrade, a slate-grey hip over the hall
    box(s, "Parapet", x0 - 0.25, x1 + 0.25, 2 * up + 0.4, 2 * up + 1.1, z0 - 0.35, z0 - 0.1, STONE_TRIM, "noise",
        collide=False)
    box(s, "Parapet", x0 - 0.25, x1 + 0.25, 2 * up + 0.4, 2 * up + 1.1, z1 + 0.1, z1 + 0.35, STONE_TRIM, "noise",
        collide=False)
    box(s, "Parapet", x0 - 0.35, x0 - 0.1, 2 * up + 0.4, 2 * up + 1.1, z0, z1, STONE_TRIM, "noise", collide=False)
    box(s, "Parapet", x1 + 0.1, x1 + 0.35, 2 * up + 0.4, 2 * up + 1.1, z0, z1, STONE_TRIM, "noise", collide=False)
    for side in (-1, 1):
        solid(s, "HallRoof", (0, 2 * up + 1.3, 2 + side * 3.6), (10.6, 0.2, 8.6), [0.45, 0.48, 0.55], "tiles", 0.5,
              rotation=(side * 25, 0, 0), collide=False)
    for cx in (-12, 12):
        box(s, "Chimney", cx - 0.6, cx + 0.6, 2 * up, 2 * up + 2.2, 1.4, 2.6, STONE_WALL, "brick", collide=False)
    # the portico: a stone terrace, four columns and a pediment over the front door
    box(s, "Terrace", -6.5, 6.5, 0, 0.15, -11.5, z0 - WALL / 2, STONE_TRIM, "tiles", 0.6)
    for cx in (-4.6, -1.8, 1.8, 4.6):
        column(s, "PorticoColumn", cx, -10.6, 2 * up + 0.1, 0.32, 0.15)
    box(s, "PorticoEntablature", -5.5, 5.5, 2 * up + 0.25, 2 * up + 0.85, -11.4, z0, STONE_TRIM, "noise",
        collide=False)
    course = 0.3
    for i in range(6):
        w = 5.5 - (i + 1) * 0.9
        box(s, "Pediment", -w, w, 2 * up + 0.85 + i * course, 2 * up + 0.85 + (i + 1) * course, -11.4, -10.9,
            STONE_TRIM, "noise", collide=False)
    # the back steps down to the pool terrace
    box(s, "BackTerrace", -6.5, 6.5, 0, 0.15, z1 + WALL / 2, z1 + 3.0, STONE_TRIM, "tiles", 0.6)


def ground_floor(s):
    x0, x1, z0, z1 = HOUSE
    hx0, hx1 = HALL
    up = STOREY
    # inner walls: the hall's sides with two wide doorways each, the wings' dividers
    wall(s, "WallHallWest", "z", hx0, z0, z1, 0, [(-2, 1.6, "door"), (6, 1.6, "door")], PLASTER_WARM, None)
    wall(s, "WallHallEast", "z", hx1, z0, z1, 0, [(-2, 1.6, "door"), (6, 1.6, "door")], PLASTER_WARM, None)
    wall(s, "WallWestWing", "x", 2, x0, hx0, 0, [(-11.5, 1.2, "room", 1)], PLASTER_WARM, None)
    wall(s, "WallEastWing", "x", 2, hx1, x1, 0, [(11.5, 1.2, "room", 1)], PLASTER_WARM, None)

    # the hall: the grand staircase up to the gallery, a red runner on it, a round table with flowers
    sx0, sx1, sz = STAIR
    steps = round(up / STEP_RISE)
    stairs(s, "GrandStep", sx0, sx1, sz, 0.0, steps, 1)
    for k in range(steps):
        top = (k + 1) * STEP_RISE
        box(s, "Runner", -0.9, 0.9, top, top + 0.012, sz + k * STEP_RUN, sz + (k + 1) * STEP_RUN, RED_CARPET,
            "fabric", collide=False)
    for side in (-1, 1):  # the balustrades beside the flight, as sloped rails on posts
        run = steps * STEP_RUN
        length = math.hypot(run, up)
        solid(s, "StairRail", (side * (sx1 + 0.05), up / 2 + 0.95, sz + run / 2), (0.08, 0.08, length), DARK_WOOD,
              "wood", rotation=(-math.degrees(math.atan2(up, run)), 0, 0), collide=False)
        box(s, "Newel", side * (sx1 + 0.05) - 0.1, side * (sx1 + 0.05) + 0.1, 0, 1.1, sz - 0.2, sz, DARK_WOOD, "wood")
        box(s, "StairSide", side * (sx1 + 0.05) - 0.05, side * (sx1 + 0.05) + 0.05, 0, up, sz + run - 0.3,
            sz + run, DARK_WOOD, "wood", collide=False)
    box(s, "HallRug", -2.5, 2.5, 0.0, 0.015, -5.2, -1.2, RED_CARPET, "fabric", collide=False)
    solid(s, "HallTable", (0, 0.4, -3.2), (1.4, 0.4, 1.4), DARK_WOOD, "wood", mesh="cylinder")
    solid(s, "FlowerVase", (0, 0.95, -3.2), (0.35, 0.15, 0.35), [0.3, 0.45, 0.75], "tiles", mesh="cylinder",
          collide=False)
    solid(s, "Flowers", (0, 1.3, -3.2), (0.7, 0.5, 0.7), [0.98, 0.6, 0.7], "noise", mesh="sphere", collide=False)
    for cz in (-5.3, 9.3):
        for cx in (-4.4, 4.4):
            solid(s, "Urn", (cx, 0.5, cz), (0.5, 0.5, 0.5), STONE_TRIM, "noise", mesh="cylinder")
    lamp(s, 0, 2 * up - 0.9, -0.5, (1.0, 0.9, 0.75), 1.6, 16.0, name="Chandelier")
    cash_at(0, 0.8, -3.75)  # on the round table
    cash_at(-4.2, 0, -4.6)
    cash_at(4.2, 0, -4.6)
    cash_at(-2.6, 0, 3.8)  # behind the stairs
    cash_at(2.6, 0, 3.8)
    cash_at(0, 0, 7.5)  # under the gallery, by the back door
    cash_at(-4.2, 0, 8.4)
    cash_at(4.2, 0, 8.4)
    cash_at(0.0, 1.6, sz + 7.5 * STEP_RUN)  # halfway up the stairs

    # the drawing room (west front): sofas round a low table before the fireplace, a piano, cabinets
    fx = x0 + 0.35
    box(s, "Fireplace", x0, fx, 0, 1.3, -3.0, -1.0, STONE_TRIM, "noise")
    box(s, "FireplaceHearth", fx, fx + 0.1, 0.1, 0.9, -2.6, -1.4, [0.08, 0.06, 0.05], collide=False)
    box(s, "Mantel", x0, fx + 0.15, 1.3, 1.4, -3.2, -0.8, STONE_TRIM, "noise", collide=False)
    box(s, "Mirror", x0 + 0.05, x0 + 0.1, 1.6, 2.7, -2.7, -1.3, [0.75, 0.8, 0.85], collide=False)
    placed(s, "Sofa", "sofa", (-14.0, 0, -4.3), yaw=0, size=(2.1, 0.84, 0.86), center=(0, 0.42, 0))
    placed(s, "Sofa", "sofa", (-14.0, 0, 0.3), yaw=180, size=(2.1, 0.84, 0.86), center=(0, 0.42, 0))
    placed(s, "CoffeeTable", "table", (-14.0, 0, -2.0), scale=(0.8, 0.6, 1.0), size=(1.4, 0.75, 0.8),
           center=(0, 0.375, 0))
    box(s, "DrawingRug", -16.4, -11.6, 0.0, 0.015, -4.2, 0.2, [0.5, 0.3, 0.55], "fabric", collide=False)
    box(s, "Piano", -8.8, -6.2, 0, 1.0, -5.6, -4.2, [0.06, 0.06, 0.07], None)
    box(s, "PianoKeys", -8.7, -6.3, 0.72, 0.78, -4.2, -3.95, WHITE, None, collide=False)
    box(s, "PianoLid", -8.8, -6.2, 1.0, 1.05, -5.6, -4.2, [0.1, 0.1, 0.12], None, collide=False)
    placed(s, "DrawingCabinet", "cabinet", (-6.0, 0, 1.55), yaw=180, size=(0.82, 0.9, 0.55))
    placed(s, "DrawingCabinet", "cabinet", (-9.0, 0, 1.55), yaw=180, size=(0.82, 0.9, 0.55))
    lamp(s, -11.5, up - 0.5, -2.0, (1.0, 0.85, 0.65), 1.3, 9.0, name="DrawingLamp")
    cash_at(-14.0, 0.45, -2.0)  # on the coffee table
    cash_at(-14.0, 0.42, -4.3)  # on the sofas
    cash_at(-13.0, 0.42, 0.3)
    cash_at(-7.5, 1.05, -4.45)  # on the piano
    cash_at(-6.0, 0.9, 1.55)  # on the cabinets
    cash_at(-9.0, 0.9, 1.55)
    cash_at(-16.9, 0, -2.0)  # before the hearth
    cash_at(-17.0, 0, -5.2)
    cash_at(-10.5, 0, -2.0)
    cash_at(-6.0, 0, -1.0)

    # the library (west back): walls of bookshelves, reading tables, armchairs, a globe
    for i in range(8):  # along the back wall
        placed(s, "LibraryShelf", "bookshelf", (-17.3 + 1.35 * i, 0, z1 - 0.3), yaw=180,
               size=(1.2, 2.0, 0.35))
    for zz in (3.4, 4.8, 7.8):  # along the west wall
        placed(s, "LibraryShelf", "bookshelf", (x0 + 0.3, 0, zz), yaw=90, size=(1.2, 2.0, 0.35))
    for zz in (3.2, 8.6):
        placed(s, "LibraryShelf", "bookshelf", (hx0 - 0.3, 0, zz), yaw=270, size=(1.2, 2.0, 0.35))
    for tx in (-14.0, -9.5):
        placed(s, "ReadingTable", "table", (tx, 0, 5.6), size=(1.4, 0.75, 0.8), center=(0, 0.375, 0))
        placed(s, "ReadingChair", "chair", (tx - 0.4, 0, 4.75), yaw=0, size=(0.44, 0.95, 0.42))
        placed(s, "ReadingChair", "chair", (tx + 0.4, 0, 6.45), yaw=180, size=(0.44, 0.95, 0.42))
        solid(s, "ReadingLamp", (tx + 0.5, 0.95, 5.6), (0.25, 0.2, 0.25), [1.0, 0.9, 0.6], mesh="sphere",
              collide=False, glow=True)
    solid(s, "GlobeStand", (-11.8, 0.45, 3.2), (0.12, 0.45, 0.12), DARK_WOOD, "wood", mesh="cylinder")
    solid(s, "Globe", (-11.8, 1.1, 3.2), (0.6, 0.6, 0.6), [0.4, 0.6, 0.75], "noise", mesh="sphere", collide=False)
    box(s, "LibraryRug", -15.5, -8.0, 0.0, 0.015, 4.0, 7.4, [0.25, 0.35, 0.3], "fabric", collide=False)
    lamp(s, -11.5, up - 0.5, 6.0, (1.0, 0.82, 0.6), 1.3, 9.0, name="LibraryLamp")
    cash_at(-14.0, 0.75, 5.6)
    cash_at(-9.5, 0.75, 5.6)
    cash_at(-17.3, 0, 6.3)  # between the west shelves
    cash_at(-16.2, 0, 9.0)  # before the back shelves
    cash_at(-12.0, 0, 9.0)
    cash_at(-8.0, 0, 9.0)
    cash_at(-5.7, 0, 5.9)
    cash_at(-11.8, 0, 2.6)  # by the globe
    cash_at(-17.0, 0, 2.8)
    cash_at(-7.0, 0, 2.8)
    cash_at(-16.95, 0.98, 4.8)  # on the shelves
    cash_at(-10.5, 0.98, 9.55)

    # the dining room (east back): a long table with ten chairs, sideboards, a dresser
    placed(s, "DiningTable", "table", (11.5, 0, 6.0), scale=(3.0, 1.0, 1.4), size=(1.4, 0.75, 0.8),
           center=(0, 0.375, 0))
    for cx in (8.8, 10.15, 11.5, 12.85, 14.2):
        placed(s, "DiningChair", "chair", (cx, 0, 4.95), yaw=0, size=(0.44, 0.95, 0.42))
        placed(s, "DiningChair", "chair", (cx, 0, 7.05), yaw=180, size=(0.44, 0.95, 0.42))
    placed(s, "DiningChair", "chair", (7.6, 0, 6.0), yaw=90, size=(0.44, 0.95, 0.42))  # the heads of the table
    placed(s, "DiningChair", "chair", (15.4, 0, 6.0), yaw=270, size=(0.44, 0.95, 0.42))
    placed(s, "Sideboard", "commode", (9.5, 0, z1 - 0.35), yaw=180, scale=(2.0, 1.0, 1.0), size=(0.9, 0.85, 0.47))
    placed(s, "Sideboard", "commode", (13.5, 0, z1 - 0.35), yaw=180, scale=(2.0, 1.0, 1.0), size=(0.9, 0.85, 0.47))
    placed(s, "Dresser", "cabinet", (x1 - 0.4, 0, 3.2), yaw=270, size=(0.82, 0.9, 0.55))
    for cx in (9.0, 11.5, 14.0):
        solid(s, "Candle", (cx, 0.9, 6.0), (0.08, 0.15, 0.08), [1.0, 0.95, 0.8], mesh="cylinder", collide=False,
              glow=True)
    lamp(s, 11.5, up - 0.6, 6.0, (1.0, 0.85, 0.65), 1.4, 10.0, name="DiningLamp")
    cash_at(8.3, 0.75, 6.0)  # on the dining table's ends
    cash_at(14.7, 0.75, 6.0)
    cash_at(10.15, 0.45, 4.95)  # on chairs
    cash_at(12.85, 0.45, 7.05)
    cash_at(9.5, 0.85, z1 - 0.35)  # on the sideboards
    cash_at(13.5, 0.85, z1 - 0.35)
    cash_at(x1 - 0.4, 0.9, 3.2)
    cash_at(6.0, 0, 9.3)
    cash_at(17.2, 0, 9.3)
    cash_at(6.0, 0, 2.8)
    cash_at(16.5, 0, 4.5)
    cash_at(11.5, 0, 3.0)

    # the kitchen (east front): counters and wall cupboards, a range, an island, fridges, a pantry corner
    box(s, "Counter", 6.0, 14.0, 0, 0.9, z0 + 0.1, z0 + 0.75, [0.92, 0.9, 0.85], "wood")
    box(s, "Worktop", 6.0, 14.0, 0.9, 0.95, z0 + 0.1, z0 + 0.8, [0.3, 0.3, 0.33], "noise", collide=False)
    box(s, "WallCupboards", 6.0, 14.0, 1.6, 2.4, z0 + 0.1, z0 + 0.45, [0.9, 0.88, 0.8], "wood", collide=False)
    box(s, "Range", 9.0, 10.6, 0.95, 0.98, z0 + 0.15, z0 + 0.7, [0.1, 0.1, 0.1], collide=False)
    box(s, "Hood", 9.0, 10.6, 1.9, 2.6, z0 + 0.1, z0 + 0.7, [0.7, 0.72, 0.75], collide=False)
    box(s, "Island", 8.5, 12.5, 0, 0.9, -2.8, -1.6, [0.92, 0.9, 0.85], "wood")
    box(s, "IslandTop", 8.4, 12.6, 0.9, 0.95, -2.9, -1.5, [0.85, 0.85, 0.82], "tiles", collide=False)
    for fx in (16.2, 17.0):
        placed(s, "Fridge", "fridge", (fx, 0, z0 + 0.5), yaw=0, size=(0.7, 1.8, 0.74), center=(0, 0.9, 0.05))
    for k, (cx, cz) in enumerate(((16.9, 0.8), (16.1, 0.8))):
        prop(s, "kitchenCrate%d" % k, "KitchenCrate%d" % k, "props/crate", (cx, 0.4, cz))
    lamp(s, 11.5, up - 0.5, -2.0, (1.0, 0.92, 0.8), 1.3, 9.0, name="KitchenLamp")
    cash_at(10.5, 0.95, -1.7)  # on the island
    cash_at(7.0, 0.95, z0 + 0.45)  # on the worktop
    cash_at(13.0, 0.95, z0 + 0.45)
    cash_at(16.6, 0, -4.6)  # before the fridges
    cash_at(16.5, 0.8, 0.8)  # on the crates
    cash_at(14.0, 0, -2.2)
    cash_at(6.0, 0, -0.5)
    cash_at(11.5, 0, 1.2)
    cash_at(17.2, 0, -2.9)  # by the side door
    cash_at(7.0, 0, -2.2)


def upper_floor(s):
    x0, x1, z0, z1 = HOUSE
    hx0, hx1 = HALL
    vx0, vx1, vz0, vz1 = VOID
    y = STOREY
    wall(s, "WallUpWest", "z", hx0, z0, z1, y, [(-2, 1.4, "room", -1), (6.5, 1.4, "room", -1)], PLASTER, None)
    wall(s, "WallUpEast", "z", hx1, z0, z1, y, [(-2, 1.4, "room", 1), (6.5, 1.4, "locked")], PLASTER, None)
    wall(s, "WallUpWestWing", "x", 2, x0, hx0, y, [(-8.0, 1.2, "room", 1)], PLASTER, None)
    wall(s, "WallUpEastWing", "x", 2, hx1, x1, y, [(8.0, 1.2, "room", 1)], PLASTER, None)
    # the gallery's balustrade round the void, open where the stairs arrive
    sx0, sx1, _ = STAIR
    rail = [(vx0 - 0.05, vx0 + 0.05, vz0, vz1), (vx1 - 0.05, vx1 + 0.05, vz0, vz1),
            (vx0, sx0, vz1 - 0.05, vz1 + 0.05), (sx1, vx1, vz1 - 0.05, vz1 + 0.05)]
    for rx0, rx1, rz0, rz1 in rail:
        box(s, "Balustrade", rx0, rx1, y, y + 1.0, rz0, rz1, STONE_TRIM, "noise")
        box(s, "Handrail", rx0 - 0.04, rx1 + 0.04, y + 1.0, y + 1.08, rz0 - 0.04, rz1 + 0.04, DARK_WOOD, "wood",
            collide=False)
    for gz in (-4.5, -1.5, 1.5):  # portraits along the gallery
        for side, gx in ((-1, hx0 + WALL / 2 + 0.02), (1, hx1 - WALL / 2 - 0.02)):
            box(s, "PortraitFrame", gx - 0.02, gx + 0.02, y + 1.15, y + 2.35, gz - 0.5, gz + 0.5, [0.85, 0.68, 0.3],
                "wood", collide=False)
            box(s, "Portrait", gx - side * 0.03 - 0.01, gx - side * 0.03 + 0.01, y + 1.25, y + 2.25, gz - 0.4, gz + 0.4,
                [0.45, 0.3, 0.22] if gz < 0 else [0.3, 0.35, 0.3], "noise", collide=False)
    cash_at(-4.0, y, -5.3)  # the gallery's corners and its back
    cash_at(4.0, y, -5.3)
    cash_at(-4.0, y, 1.0)
    cash_at(4.0, y, 1.0)
    cash_at(-3.8, y, 9.2)
    cash_at(3.8, y, 9.2)
    cash_at(0.0, y, 9.3)
    cash_at(-2.2, y, 6.0)

    # the master bedroom (over the library): a four-poster bed, wardrobes, bedside tables, a dressing table
    placed(s, "MasterBed", "bed", (-12.0, y, 8.4), yaw=180, scale=(1.2, 1.0, 1.0), size=(1.56, 0.6, 2.06),
           center=(0, 0.3, 0))
    for px in (-12.95, -11.05):
        for pz in (7.4, 9.4):
            solid(s, "BedPost", (px, y + 1.1, pz), (0.1, 1.1, 0.1), DARK_WOOD, "wood", mesh="cylinder", collide=False)
    box(s, "Canopy", -13.0, -11.0, y + 2.2, y + 2.28, 7.35, 9.45, [0.7, 0.2, 0.25], "fabric", collide=False)
    for bx in (-13.5, -10.5):
        placed(s, "BedsideTable", "bedsidetable", (bx, y, 9.5), yaw=180, size=(0.45, 0.55, 0.42))
    for k, wz in enumerate((3.2, 4.6)):
        furniture(s, "props/wardrobe", x0 + 0.45, y, wz, "Wardrobe%d" % k, 90, (1.1, 2.0, 0.65))
    furniture(s, "props/commode", -7.0, y, 2.4, "MasterCommode", 0, (0.9, 0.85, 0.47))
    cash_at(x0 + 0.45, y + 0.05, 4.6)  # in a wardrobe
    cash_at(-7.0, y + 0.62, 2.4)  # in the commode's top drawer
    placed(s, "Armchair", "sofa", (-16.6, y, 8.2), yaw=90, scale=(0.5, 1.0, 1.0), size=(2.1, 0.84, 0.86),
           center=(0, 0.42, 0))
    lamp(s, -11.5, 2 * y - 0.5, 6.0, (1.0, 0.8, 0.6), 1.2, 9.0, name="BedroomLamp")
    cash_at(-12.0, y + 0.6, 7.9)  # on the bed
    cash_at(-13.5, y + 0.55, 9.5)  # on the bedside tables
    cash_at(-10.5, y + 0.55, 9.5)
    cash_at(-15.8, y, 9.4)
    cash_at(-9.0, y, 6.0)
    cash_at(-6.0, y, 9.3)
    cash_at(-17.3, y, 6.3)
    cash_at(-14.5, y, 5.5)

    # the guest room (over the drawing room): a bed, a desk, a commode
    placed(s, "GuestBed", "bed", (-15.5, y, -4.0), yaw=90, size=(1.56, 0.6, 2.06), center=(0, 0.3, 0))
    placed(s, "GuestDesk", "table", (-8.0, y, -5.3), scale=(0.8, 1.0, 0.8), size=(1.4, 0.75, 0.8),
           center=(0, 0.375, 0))
    placed(s, "GuestChair", "chair", (-8.0, y, -4.5), yaw=180, size=(0.44, 0.95, 0.42))
    furniture(s, "props/commode", -12.0, y, 1.55, "GuestCommode", 180, (0.9, 0.85, 0.47))
    furniture(s, "props/wardrobe", -16.0, y, 1.45, "GuestWardrobe", 180, (1.1, 2.0, 0.65))
    cash_at(-12.0, y + 0.38, 1.55)  # in the commode's middle drawer
    cash_at(-16.0, y + 0.05, 1.45)  # in the wardrobe
    cash_at(-15.5, y + 0.6, -4.0)
    cash_at(-8.0, y + 0.75, -5.3)
    cash_at(-17.2, y, -0.5)
    cash_at(-11.0, y, -2.0)
    cash_at(-6.0, y, -0.5)
    cash_at(-13.0, y, -5.3)
    cash_at(-6.0, y, -5.3)

    # the study (over the dining room, its gallery door locked; entered from the bathroom's landing side)
    placed(s, "StudyDesk", "table", (11.5, y, 8.6), scale=(1.2, 1.0, 1.1), size=(1.4, 0.75, 0.8),
           center=(0, 0.375, 0))
    placed(s, "StudyChair", "chair", (11.5, y, 9.5), yaw=180, size=(0.44, 0.95, 0.42))
    for i in range(5):
        placed(s, "StudyShelf", "bookshelf", (x1 - 0.3, y, 3.0 + 1.3 * i), yaw=270, size=(1.2, 2.0, 0.35))
    solid(s, "Safe", (6.0, y + 0.45, 9.3), (0.8, 0.9, 0.7), [0.25, 0.27, 0.3], collide=True)
    placed(s, "StudySofa", "sofa", (10.0, y, 3.0), yaw=0, size=(2.1, 0.84, 0.86), center=(0, 0.42, 0))
    box(s, "StudyRug", 8.5, 14.5, y, y + 0.015, 4.2, 7.8, [0.55, 0.25, 0.2], "fabric", collide=False)
    lamp(s, 11.5, 2 * y - 0.5, 6.0, (1.0, 0.85, 0.65), 1.2, 9.0, name="StudyLamp")
    cash_at(11.5, y + 0.75, 8.6)  # on the desk
    cash_at(6.0, y + 0.9, 9.3)  # on the safe
    cash_at(17.2, y + 1.43, 5.6)  # high on the shelves
    cash_at(17.0, y, 4.3)
    cash_at(17.0, y, 8.2)
    cash_at(10.0, y + 0.42, 3.0)  # on the sofa
    cash_at(8.0, y, 6.0)
    cash_at(14.0, y, 6.0)
    cash_at(6.0, y, 3.0)
    cash_at(14.5, y, 9.3)

    # the bathroom (over the kitchen): a tub on feet, basins, a cabinet
    box(s, "Bathtub", 14.0, 16.2, y, y + 0.65, z0 + 0.2, z0 + 1.3, WHITE, "tiles")
    box(s, "BathWater", 14.1, 16.1, y + 0.55, y + 0.6, z0 + 0.3, z0 + 1.2, WATER, collide=False)
    for bx in (8.0, 9.4):
        box(s, "Basin", bx - 0.4, bx + 0.4, y, y + 0.85, z0 + 0.15, z0 + 0.65, WHITE, "tiles")
        box(s, "BathMirror", bx - 0.35, bx + 0.35, y + 1.3, y + 2.0, z0 + 0.11, z0 + 0.14, [0.75, 0.8, 0.85],
            collide=False)
    box(s, "BathFloor", hx1, x1, y, y + 0.01, z0, 2, WHITE, "tiles", 1.0, collide=False)
    furniture(s, "props/cabinet", 17.4, y, -1.0, "BathCabinet", 270, (0.82, 0.9, 0.55))
    cash_at(17.4, y + 0.1, -1.0)  # behind the cabinet's doors
    cash_at(15.1, y + 0.65, z0 + 0.75)  # on the tub's edge
    cash_at(8.7, y, -4.7)
    cash_at(12.0, y, -2.0)
    cash_at(6.0, y, 1.0)
    cash_at(16.5, y, 1.0)


def garage(s):
    """East of the house: the garage with the golf car, shelves of cans, barrels and crates, a workbench."""
    gx0, gx1, gz0, gz1 = GARAGE
    y = 0.0
    box(s, "GarageFloor", gx0, gx1, -0.3, 0.0, gz0, gz1, [0.75, 0.74, 0.72], "noise", 1.0)
    wall(s, "GarageSouth", "x", gz0, gx0 - WALL / 2, gx1 + WALL / 2, y, [(gx1 - 6.0, 4.0, "door"),
                                                                       (gx0 + 2.5, 1.4, "window")],
         STONE_WALL, "tiles")
    wall(s, "GarageNorth", "x", gz1, gx0 - WALL / 2, gx1 + WALL / 2, y, [(25.0, 1.4, "window"), (31.0, 1.4, "window")],
         STONE_WALL, "tiles")
    wall(s, "GarageWest", "z", gx0, gz0, gz1, y, [(-2.0, 1.2, "room", 1)], STONE_WALL, "tiles")
    wall(s, "GarageEast", "z", gx1, gz0, gz1, y, [(-2.0, 1.4, "window")], STONE_WALL, "tiles")
    box(s, "GarageRoof", gx0 - 0.4, gx1 + 0.4, STOREY, STOREY + 0.25, gz0 - 0.4, gz1 + 0.4, [0.45, 0.48, 0.55],
        "tiles", 0.5, collide=False)
    box(s, "GarageDoorLintel", gx1 - 8.2, gx1 - 3.8, DOOR_HIGH, DOOR_HIGH + 0.2, gz0 - 0.2, gz0 - 0.1, STONE_TRIM,
        "noise", collide=False)
    box(s, "RollerDoor", gx1 - 8.0, gx1 - 4.0, DOOR_HIGH - 0.35, DOOR_HIGH, gz0 + 0.12, gz0 + 0.3,
        [0.8, 0.8, 0.82], "tiles", collide=False)  # rolled up under the lintel
    # the golf car, parked facing the door (a vehicle NPC: it drives only where it is sent)
    s.add({"id": "golfCar", "name": "GolfCar", "template": "npc/golfcar",
           "transform": {"position": r3((28.0, 0, -2.0)), "rotation": [0, 180, 0]}})
    for i, sx in enumerate((24.2, 26.6)):  # shelves along the north wall
        placed(s, "GarageShelf", "shelf", (sx, y, gz1 - 0.55), yaw=180, size=(2.04, 1.8, 0.9))
    box(s, "Workbench", gx1 - 0.9, gx1 - 0.1, 0, 0.9, -0.5, 3.0, [0.7, 0.55, 0.4], "wood")
    box(s, "Toolboard", gx1 - 0.15, gx1 - 0.1, 1.2, 2.2, -0.3, 2.8, [0.55, 0.45, 0.35], "wood", collide=False)
    for k, (bx, bz) in enumerate(((23.0, -6.9), (23.7, -6.9), (23.35, -6.3), (33.2, -7.1))):
        prop(s, "barrel%d" % k, "Barrel%d" % k, "props/barrel", (bx, 0.45, bz))
    for k, (cx, cz) in enumerate(((22.8, 2.9), (22.8, 2.0), (24.0, 0.8))):
        prop(s, "gascan%d" % k, "GasCan%d" % k, "props/gascan", (cx, 0.27, cz))
    for k, (cx, cy, cz) in enumerate(((32.6, 0.4, -4.6), (32.6, 0.4, -5.5), (32.6, 1.2, -5.05))):
        prop(s, "crate%d" % k, "Crate%d" % k, "props/crate", (cx, cy, cz))
    box(s, "OilStain", 27.3, 28.7, 0.0, 0.01, -3.0, -1.0, [0.25, 0.25, 0.25], "noise", collide=False)
    cash_at(24.2, 0.9, 3.6)  # on the shelves
    cash_at(26.6, 1.33, 3.15)
    cash_at(33.5, 0.9, 1.2)  # on the workbench
    cash_at(33.5, 0.9, 2.6)
    cash_at(26.4, 0, -2.0)  # beside the golf car
    cash_at(29.6, 0, -2.0)
    cash_at(28.0, 0, 1.4)
    cash_at(32.4, 0, -2.0)
    cash_at(23.0, 0, -1.0)
    cash_at(31.0, 0, 2.6)
    cash_at(32.6, 0.8, -4.35)  # on the crates
    cash_at(25.0, 0, -6.8)


def pool_terrace(s):
    """Behind the house: stone paving round the pool, loungers and parasols, the bar, the pool house."""
    px0, px1, pz0, pz1 = POOL
    tx0, tx1, tz0, tz1 = -14.0, 14.0, 13.0, 30.0
    coping = (POOL_AT[0] - 4.4 * POOL_SCALE, POOL_AT[0] + 4.4 * POOL_SCALE, POOL_AT[1] - 2.4 * POOL_SCALE,
              POOL_AT[1] + 2.4 * POOL_SCALE)  # the model's white rim round the basin
    slab(s, "PoolTerrace", (tx0, tx1, HOUSE[3] + 3.0, tz1), [coping], 0.0, 0.02, [0.95, 0.92, 0.86], "tiles", 0.5,
         collide=False)
    # the basin: the pool model sunk into the terrace, its floor and walls for the swimmer (no ground for
    # the agents, who walk round), steps out at the west end; the water fills it to the model's surface
    placed(s, "Pool", "pool", (POOL_AT[0], 0, POOL_AT[1]), scale=(POOL_SCALE, POOL_DEEP, POOL_SCALE))
    inner = (POOL_AT[0] - 4.0 * POOL_SCALE, POOL_AT[0] + 4.0 * POOL_SCALE, POOL_AT[1] - 2.0 * POOL_SCALE,
             POOL_AT[1] + 2.0 * POOL_SCALE)
    basin(s, "PoolBasin", (px0, px1, pz0, pz1), POOL_FLOOR, -1.0, [0.5, 0.75, 0.85], "tiles", 1.0)
    water(s, "PoolWater", inner, POOL_SURFACE, POOL_SURFACE - POOL_FLOOR, shown=False)
    steps = round(-POOL_FLOOR / STEP_RISE)
    for k in range(steps - 1):  # steps down into the water at the west end: the highest against the wall
        box(s, "PoolStep%d" % k, px0, px0 + (k + 1) * STEP_RUN, POOL_FLOOR, -(k + 1) * STEP_RISE, pz0 + 2.0,
            pz0 + 4.0, [0.85, 0.9, 0.95], "tiles", nav=False)
    # loungers and parasols along both long sides, a bar at the east end
    for lx in (-4.5, -1.5, 1.5, 4.5):
        lounger(s, lx, pz0 - 1.8, 0)
        lounger(s, lx, pz1 + 1.8, 180)
    for i, (ux, uz) in enumerate(((-3.0, pz0 - 2.2), (3.0, pz0 - 2.2), (-3.0, pz1 + 2.2), (3.0, pz1 + 2.2))):
        parasol(s, ux, uz, [0.95, 0.35, 0.3] if i % 2 == 0 else [0.95, 0.85, 0.35])
    placed(s, "PoolBar", "bar", (11.0, 0, 21.0), yaw=270, size=(3.1, 1.1, 0.8), center=(0, 0.55, 0.0))
    prop(s, "bottles0", "Bottles0", "props/bottles", (11.0, 1.1, 20.4))
    prop(s, "bottles1", "Bottles1", "props/bottles", (11.0, 1.1, 21.8))
    for bz in (19.5, 22.5):
        solid(s, "BarStool", (9.9, 0.35, bz), (0.4, 0.35, 0.4), [0.8, 0.75, 0.7], "wood", mesh="cylinder")
    for tx in (-11.5, 11.5):
        placed(s, "TerracePine", "pine", (tx, 0, 28.0), yaw=(tx * 11) % 360, size=(0.5, 3.0, 0.5))
    placed(s, "TerraceBush", "bush", (-12.5, 0, 14.5))
    placed(s, "TerraceBush", "bush", (12.5, 0, 14.5))
    cash_at(-1.0, POOL_FLOOR, 21.0)  # at the bottom of the pool: a dive to take
    cash_at(3.5, POOL_FLOOR, 21.0)
    for lx in (-4.5, 1.5):
        cash_at(lx, 0.42, pz0 - 1.8)  # on loungers
        cash_at(lx + 3.0, 0.42, pz1 + 1.8)
    cash_at(11.0, 1.1, 21.0)  # on the bar
    cash_at(9.5, 0, 18.5)
    cash_at(9.5, 0, 24.0)
    cash_at(-8.5, 0, 16.0)
    cash_at(8.5, 0, 27.0)
    cash_at(-8.5, 0, 27.0)
    cash_at(0.0, 0, 28.5)
    cash_at(-12.0, 0, 24.0)
    cash_at(13.0, 0, 27.5)

    # the pool house: a small pavilion with lockers, towels and a shower
    hx0, hx1, hz0, hz1 = POOL_HOUSE
    box(s, "PoolHouseFloor", hx0, hx1, -0.3, 0.0, hz0, hz1, WHITE, "tiles", 0.8)
    col = STONE_WALL
    wall(s, "PoolHouseSouth", "x", hz0, hx0 - WALL / 2, hx1 + WALL / 2, 0, [(-21.5, 1.4, "window")], col, "tiles")
    wall(s, "PoolHouseNorth", "x", hz1, hx0 - WALL / 2, hx1 + WALL / 2, 0, [(-21.5, 1.4, "window")], col, "tiles")
    wall(s, "PoolHouseWest", "z", hx0, hz0, hz1, 0, [], col, "tiles")
    wall(s, "PoolHouseEast", "z", hx1, hz0, hz1, 0, [(19.0, 1.6, "door")], col, "tiles")
    box(s, "PoolHouseRoof", hx0 - 0.6, hx1 + 0.6, STOREY, STOREY + 0.2, hz0 - 0.6, hz1 + 0.6, [0.45, 0.48, 0.55],
        "tiles", 0.5, collide=False)
    for i in range(4):
        furniture(s, "props/cabinet", hx0 + 0.45, 0, hz0 + 1.2 + 0.9 * i, "Locker%d" % i, 90, (0.82, 0.9, 0.55))
    cash_at(hx0 + 0.45, 0.1, hz0 + 1.2 + 0.9 * 2)  # in a locker
    box(s, "TowelShelf", hx1 - 3.5, hx1 - 0.5, 0, 1.0, hz1 - 0.6, hz1 - 0.1, [0.8, 0.7, 0.55], "wood")
    for i, tc in enumerate(([0.95, 0.4, 0.4], [0.4, 0.6, 0.95], [0.95, 0.9, 0.5])):
        box(s, "Towels", hx1 - 3.3 + i * 0.95, hx1 - 2.55 + i * 0.95, 1.0, 1.25, hz1 - 0.55, hz1 - 0.15, tc,
            "fabric", collide=False)
    box(s, "ShowerTray", hx1 - 1.6, hx1 - 0.3, 0.0, 0.05, hz0 + 0.3, hz0 + 1.6, [0.85, 0.9, 0.95], "tiles",
        collide=False)
    cash_at(hx0 + 0.45, 0.9, hz0 + 2.1)  # on the lockers
    cash_at(hx1 - 2.0, 1.0, hz1 - 0.35)  # on the towel shelf
    cash_at(hx1 - 1.0, 0, hz0 + 1.0)  # in the shower
    cash_at(-21.5, 0, 19.0)
    cash_at(-24.0, 0, 21.5)
    cash_at(-19.0, 0, 16.5)


def back_lawns(s):
    """The lawns behind the house either side of the terrace, with the exit path north."""
    box(s, "ExitPath", -1.5, 1.5, 0.0, 0.02, 30.0, PARK, GRAVEL, "noise", 0.7, collide=False)
    for tx, tz in ((-30, 20), (-34, 33), (-20, 34), (22, 34), (33, 30), (30, 18)):
        placed(s, "ParkTree", "tree", (tx, 0, tz), yaw=(tx * 5 + tz) % 360, size=(0.5, 3.0, 0.5))
    for bx, bz in ((-16, 30), (16, 31), (-6, 36), (6, 36)):
        placed(s, "Bush", "bush", (bx, 0, bz), yaw=(bx * 9) % 360)
    for bx in (-10.0, 10.0):
        placed(s, "ParkBench", "bench", (bx, 0, 33.5), yaw=180, size=(1.8, 0.85, 0.6), center=(0, 0.42, -0.05))
    cash_at(-10.0, 0.45, 33.5)
    cash_at(10.0, 0.45, 33.5)
    cash_at(-30.0, 0, 21.5)
    cash_at(-34.0, 0, 35.0)
    cash_at(-20.0, 0, 36.0)
    cash_at(22.0, 0, 36.0)
    cash_at(33.0, 0, 32.0)
    cash_at(30.0, 0, 16.5)
    cash_at(25.0, 0, 10.0)  # behind the garage
    cash_at(36.5, 0, -2.0)
    cash_at(36.5, 0, 8.0)
    cash_at(20.0, 0, 12.0)


# The enemies' places (x, y, z, yaw): zombies roam the park, robots guard the house and the garage,
# Vorna waits in the hall, the library, the study, the master bedroom and on the pool terrace; the
# survival waves come in from the park's four corners.
ZOMBIES = [(-12, 0, -26, 160, 1), (12, 0, -20, 200), (-25, 0, -20, 120), (26, 0, -26, 220), (-28, 0, 6, 90, 2),
           (0, 0, 27, 180)]
ROBOTS = [(27, 0, -11, 200, 0), (-10, 0, 2.5, 90), (12, 0, -3.5, 270), (0, STOREY, 8, 180)]
VORNAS = [(0, 0, -4.5, 180), (-11.5, 0, 7.5, 180), (11.5, STOREY, 5.0, 180), (-12, STOREY, 5.5, 90),
          (0, 0, 16.0, 180)]
ROUTES = [[(27, 0, -11), (26, 0, -26)], [(-12, 0, -26), (12, 0, -20)], [(-28, 0, 6), (-25, 0, -20)]]
SPAWNERS = [(-36, 0, -20, 90), (36, 0, -20, 270), (-36, 0, 28, 90), (36, 0, 28, 270)]


def ashlar(s, prefixes, tiling=0.5):
    """Stone blocks of half a metre on the stone walls (the walls' pieces tile their texture once a metre)."""
    for obj in s.objects:
        if obj["name"].startswith(prefixes):
            for c in obj.get("components", []):
                for m in c.get("materials", []):
                    if m.get("textures", {}).get("_MainTex") == "tex:tiles":
                        m["floats"]["_Tiling"] = tiling


def mansion():
    s = Scene()
    CASH.clear()
    grounds(s)
    rose_garden(s)
    house_shell(s)
    ground_floor(s)
    upper_floor(s)
    garage(s)
    pool_terrace(s)
    back_lawns(s)
    stands(s)
    ashlar(s, ("Facade", "GarageSouth", "GarageNorth", "GarageWest", "GarageEast", "PoolHouseSouth",
               "PoolHouseNorth", "PoolHouseWest", "PoolHouseEast"))
    return s


NAME = "mansion"


# The rooms the renderer tells apart (docs/rendering.md): a box each, x0 y0 z0 x1 y1 z1, and the rooms
# seen from it through doorways, the hall's void and windows (seeing goes both ways). The hall with its
# gallery sees every room; a wing room misses the rooms over or under its own wing.
_UP, _TOP = STOREY, 2 * STOREY + 0.2
ROOMS = [
    ("hall", (-5, 0, -6, 5, _TOP, 10), ["drawing", "library", "kitchen", "dining", "guest", "master", "bath", "study",
                                         "outside"]),
    ("drawing", (-18, 0, -6, -5, _UP, 2), ["library", "kitchen", "dining", "bath", "study", "outside"]),
    ("library", (-18, 0, 2, -5, _UP, 10), ["kitchen", "dining", "bath", "study", "poolhouse", "outside"]),
    ("kitchen", (5, 0, -6, 18, _UP, 2), ["dining", "guest", "master", "garage", "outside"]),
    ("dining", (5, 0, 2, 18, _UP, 10), ["guest", "master", "garage", "poolhouse", "outside"]),
    ("guest", (-18, _UP, -6, -5, _TOP, 2), ["master", "bath", "study", "outside"]),
    ("master", (-18, _UP, 2, -5, _TOP, 10), ["bath", "study", "poolhouse", "outside"]),
    ("bath", (5, _UP, -6, 18, _TOP, 2), ["study", "garage", "outside"]),
    ("study", (5, _UP, 2, 18, _TOP, 10), ["garage", "poolhouse", "outside"]),
    ("garage", (GARAGE[0], 0, GARAGE[2], GARAGE[1], STOREY + 0.2, GARAGE[3]), ["outside"]),
    ("poolhouse", (POOL_HOUSE[0], 0, POOL_HOUSE[2], POOL_HOUSE[1], STOREY + 0.2, POOL_HOUSE[3]), ["outside"]),
]


def build():
    s = mansion()
    rig(s, start=(0, 0.1, -37.0), exit_at=(0, 0, 36.0), cash=CASH)
    enemies(s, SPAWNERS, ZOMBIES, ROBOTS, VORNAS, counts=[3, 3, 3, 3], routes=ROUTES)
    # the kid hides in the park, by the library or up in the gallery; tarvik on the lawns; a football
    # on the west lawn
    friends(s, kids=[(-11, 0, -27, 160), (-27, 0, 7.5, 90), (-10, 0, 4.0, 90), (1.5, STOREY, 8, 180)],
            tarviks=[(13, 0, -21, 200), (-24, 0, -21, 120), (25, 0, -25, 220)], info_at=(0, 0, -34.5),
            escape_at=(3.0, 0, -35.0), football=(-22, -12, -30, -12, 90))
    # the showroom's light, the sun turned to light the portico, the haze pushed out over the park
    look = showroom_look(s, sun_rotation=[48, -40, 0], fog_start=45, fog_end=150)
    look["cull"] = cull([{"name": n, "box": list(b), "sees": v} for n, b, v in ROOMS])
    # the page lies in the maze, upstairs or in the library
    page(s, [(-34.6, 0, 9.3), (13.4, STOREY, 8.6), (-12.0, 0, 7.9)])
    shut_in(s)
    return {
        "comment": "The mansion (MANSION): a grand two-storey house with a hall and gallery, a library, a garage with "
                   "the golf car and a pool, in a walled park on a bright afternoon. Written by scripts/gen-maps.py; "
                   "change the map in scripts/maps/mansion.py.",
        "settings": {
            "render": look,
            "navigation": {"agentRadius": 0.35, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.15},
        },
        "objects": s.objects,
    }
