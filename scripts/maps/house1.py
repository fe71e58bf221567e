"""GRANDMA's house: a whitewashed, timber-framed cottage with an attic under a steep
roof, a cellar under the kitchen and a glass conservatory on the garden side, in a garden with a
picket fence, a vegetable patch and a well, at night."""

import math

from maps.kit import *  # noqa: F401,F403

HOUSE = (-9.0, 9.0, -5.0, 4.0)
CONSERVATORY = (-6.0, 4.0, 4.0, 9.0)
CELLAR = (2.0, 9.0, -5.0, 0.0)
CELLAR_FLOOR = -2.6
CELLAR_STAIR = (6.0, 7.4, -4.4, -0.5)  # hole in the kitchen floor over the flight down (climbing north)
UP_STAIR = (-0.6, 0.7, -3.6, 1.2)  # hole in the attic floor over the flight up, in the middle of the hall
PITCH = 40  # the cottage's steep roof, degrees
KNEE = 1.2  # the attic's low side walls

WHITEWASH = [0.95, 0.93, 0.86]
BEAM = [0.36, 0.24, 0.16]
ROSE_PAPER = [0.93, 0.72, 0.78]  # floral wallpaper: the fabric pattern in rose and sage
SAGE_PAPER = [0.7, 0.82, 0.66]
LILAC_PAPER = [0.8, 0.72, 0.9]
THATCH = [0.42, 0.3, 0.3]
PICKET = [0.95, 0.95, 0.92]

CASH = []  # (x, y, z) of every bundle, filled while furnishing


def cash_at(x, y, z):
    CASH.append((x, y, z))


def cottage():
    s = Scene()
    x0, x1, z0, z1 = HOUSE
    up = STOREY

    # ---- the garden: lawn round the house, a path from the gate, a picket fence, a vegetable patch,
    # a well, a washing line, roses, fruit trees
    cx0, cx1, cz0, cz1 = CONSERVATORY
    slab(s, "Ground", (-26, 26, -26, 26), [HOUSE, CONSERVATORY], -1.0, 0.0, [0.45, 0.62, 0.42], "grass", 0.5)
    box(s, "Path", -1.6, 0.0, 0.0, 0.02, -24, z0, STONE, "noise", collide=False)
    box(s, "BackPath", -1.6, 0.0, 0.0, 0.02, cz1, 24, STONE, "noise", collide=False)
    for name, ax, at, spans in (("FenceSouth", "x", -24.9, [(-25, -2.0), (0.4, 25)]), ("FenceNorth", "x", 24.9,
                                [(-25, -2.0), (0.4, 25)]), ("FenceEast", "z", 24.9, [(-25, 25)]),
                                ("FenceWest", "z", -24.9, [(-25, 25)])):
        for a, b in spans:
            if ax == "x":
                box(s, name, a, b, 0, 1.1, at - 0.06, at + 0.06, PICKET, "wood", 3.0)
            else:
                box(s, name, at - 0.06, at + 0.06, 0, 1.1, a, b, PICKET, "wood", 3.0)
    box(s, "GateBlock", -2.0, 0.4, 0, 1.1, -25.6, -25.4, PICKET, "wood")  # the player starts inside
    # the vegetable patch: raised beds with rows of green, a scarecrow's post
    for i, bz in enumerate((-16.0, -13.5, -11.0)):
        box(s, "VegetableBed", -20, -12, 0, 0.25, bz - 0.8, bz + 0.8, [0.4, 0.28, 0.2], "noise", 0.8)
        box(s, "Vegetables", -19.7, -12.3, 0.25, 0.5, bz - 0.4, bz + 0.4, [0.35, 0.6, 0.3], "grass", 2.0,
            collide=False)
    box(s, "ScarecrowPost", -16.1, -15.9, 0, 1.9, -12.35, -12.15, BEAM, "wood")
    box(s, "ScarecrowArms", -16.9, -15.1, 1.5, 1.6, -12.3, -12.2, BEAM, "wood", collide=False)
    for c in ((-21, 0, -16), (-11, 0, -13.5), (-16, 0, -18), (-21, 0, -11)):
        cash_at(*c)  # among the beds
    # the well
    solid(s, "Well", (14, 0.45, -14), (2.0, 0.9, 2.0), STONE, "brick", 1.0, mesh="cylinder")
    solid(s, "WellWater", (14, 0.91, -14), (1.6, 0.02, 1.6), [0.1, 0.15, 0.25], None, mesh="cylinder", collide=False)
    for sx in (-1, 1):
        box(s, "WellPost", 14 + sx * 0.95 - 0.06, 14 + sx * 0.95 + 0.06, 0.9, 2.3, -14.06, -13.94, BEAM, "wood",
            collide=False)
    box(s, "WellRoof", 12.7, 15.3, 2.3, 2.45, -14.8, -13.2, THATCH, "brick", collide=False)
    cash_at(14, 0.9, -13.3)  # on the well's rim
    cash_at(15.6, 0, -15.6)
    # the washing line with sheets between two posts
    for x in (8, 16):
        box(s, "LinePost", x - 0.06, x + 0.06, 0, 2.1, 12 - 0.06, 12 + 0.06, BEAM, "wood")
    box(s, "Line", 8, 16, 2.0, 2.02, 11.99, 12.01, WHITE, collide=False)
    for i, (a, b, col) in enumerate(((8.6, 10.2, WHITE), (10.6, 12.0, ROSE_PAPER), (12.4, 14.4, [0.7, 0.8, 0.95]))):
        box(s, "Sheet", a, b, 0.9, 2.0, 11.98, 12.02, col, "fabric", collide=False)
    cash_at(11.3, 0, 12.8)
    cash_at(15.2, 0, 11.0)
    # fruit trees, pines by the fence, roses along the house
    for i, (tx, tz, kind) in enumerate(((-18, 6, "tree"), (-14, 16, "tree"), (-21, 20, "pine"), (18, -4, "tree"),
                                        (20, 19, "pine"), (12, 20, "tree"), (-8, -19, "tree"), (8, -20, "pine"),
                                        (21, -21, "pine"), (-21, -21, "tree"))):
        model(s, kind.capitalize(), kind, tx, 0, tz, (i * 53) % 360, size=(0.5, 4.0, 0.5))
    for i, (bx, bz) in enumerate(((-7, -6.2), (-4, -6.2), (4, -6.2), (7, -6.2), (10.2, -3), (10.2, 2), (-10.2, -2),
                                  (-10.2, 2), (6, 10), (-8, 9))):
        model(s, "RoseBush", "bush", bx, 0, bz, (i * 67) % 360)
    for c in ((-18, 0, 7.6), (-14, 0, 17.6), (18, 0, -2.4), (12, 0, 21.6), (-8, 0, -17.4), (8, 0, -18.4),
              (-21, 0, 18.4), (20, 0, 17.4), (-22, 0, 0), (22, 0, 6), (-6, 0, 20), (6, 0, -10), (-5, 0, -11),
              (18, 0, 8)):
        cash_at(*c)  # under the trees, in the grass
    model(s, "GardenBench", "bench", -12, 0, 12, 90, size=(1.8, 0.85, 0.6), centre=(0, 0.42, -0.05))
    cash_at(-12, 0.45, 12)
    for c in ((-3.5, 0, -7), (3.5, 0, -8), (10.5, 0, -6.5), (-10.5, 0, -6.5), (-10.5, 0, 6), (10.5, 0, 6),
              (-7, 0, 11), (5, 0, 11), (0, 0, 16), (-16, 0, -3), (16, 0, -20), (-18, 0, 22)):
        cash_at(*c)  # round the house and along the fence

    # ---- floors: the ground floor (the kitchen's slab has the cellar stairs' hole), the attic floor
    slab(s, "FloorHall", (-2, 2, z0, z1), [], -0.3, 0.0, [0.7, 0.3, 0.25], "tiles", 1.2)
    slab(s, "FloorWest", (x0, -2, z0, z1), [], -0.3, 0.0, [0.85, 0.65, 0.45], "wood", 0.6)
    slab(s, "FloorKitchen", (2, x1, z0, 0), [CELLAR_STAIR], -0.2, 0.0, [0.9, 0.9, 0.85], "checker", 1.0)
    slab(s, "FloorPantry", (2, x1, 0, z1), [], -0.3, 0.0, STONE, "tiles", 0.8)
    slab(s, "FloorAttic", (x0, x1, z0, z1), [UP_STAIR], up - 0.2, up, [0.75, 0.6, 0.45], "wood", 0.5)
    lining = [(UP_STAIR[0] - 0.01, UP_STAIR[1] + 0.01, UP_STAIR[2] - 0.01, UP_STAIR[3] + 0.01)]
    slab(s, "CeilingLower", (x0, x1, z0, z1), lining, up - 0.23, up - 0.2, WHITEWASH, None, collide=False)
    # the beams under the ceiling, a cottage's timber frame
    for bx in (-6.5, -4.0, 4.0, 6.5):
        box(s, "CeilingBeam", bx - 0.1, bx + 0.1, up - 0.45, up - 0.23, z0, z1, BEAM, "wood", collide=False)

    # ---- the cellar under the kitchen
    kx0, kx1, kz0, kz1 = CELLAR
    box(s, "CellarFloor", kx0, kx1, CELLAR_FLOOR - 0.3, CELLAR_FLOOR, kz0, kz1, STONE, "noise", 1)
    box(s, "CellarWallW", kx0 - WALL, kx0, CELLAR_FLOOR, -0.2, kz0, kz1, STONE, "brick")
    # the walls under the house's outer walls stand a centimetre proud of the garden's cut-out, whose
    # faces would otherwise show through theirs
    box(s, "CellarWallE", kx1 - 0.01, kx1 + WALL, CELLAR_FLOOR, -0.2, kz0, kz1, STONE, "brick")
    box(s, "CellarWallS", kx0, kx1, CELLAR_FLOOR, -0.2, kz0 - WALL, kz0 + 0.01, STONE, "brick")
    box(s, "CellarWallN", kx0, kx1, CELLAR_FLOOR, -0.2, kz1, kz1 + WALL, STONE, "brick")
    sx0, sx1, sz0, sz1 = CELLAR_STAIR
    steps = round(-CELLAR_FLOOR / STEP_RISE)
    # up from the cellar's south end towards the kitchen; at the top one steps off westwards
    stairs(s, "CellarStep", sx0, sx1, sz0, CELLAR_FLOOR, steps, 1)
    box(s, "CellarRail", sx0 - 0.06, sx0, 0, 1.0, sz0, sz1 - 1.2, BEAM, "wood")  # open at the top
    jars = bookshelf(s, 2.3, CELLAR_FLOOR, -2.5, 2.6, 2.0, 0.4, along="z", name="PreserveShelf")
    for i, (bx, bz) in enumerate(((4.0, -4.4), (5.0, -4.4))):
        prop(s, "props/barrel", bx, CELLAR_FLOOR + 0.45, bz, "CellarBarrel%d" % i)
    prop(s, "props/crate", 5.5, CELLAR_FLOOR + 0.4, -0.7, "CellarCrate0")
    prop(s, "props/crate", 4.5, CELLAR_FLOOR + 0.4, -0.7, "CellarCrate1")
    box(s, "Boiler", 3.0, 4.0, CELLAR_FLOOR, CELLAR_FLOOR + 1.8, -0.8, -0.2, [0.5, 0.45, 0.4], "noise")
    lamp(s, 5.0, -0.6, -2.5, (1.0, 0.7, 0.45), 1.4, 8.0, name="CellarLamp")
    for c in ((2.5, jars[2], -2.0), (2.5, jars[1], -3.2), (3.2, CELLAR_FLOOR, -4.5), (8.2, CELLAR_FLOOR, -2.5),
              (4.5, CELLAR_FLOOR, -2.0), (8.2, CELLAR_FLOOR, -0.8), (3.4, CELLAR_FLOOR, -1.6)):
        cash_at(*c)

    # ---- outer walls: whitewash between dark timber posts, the front door, the kitchen's garden door
    south = [(-5.5, 1.4, "window"), (-0.8, 1.2, "door"), (5.0, 1.4, "window")]
    north = [(-5.5, 1.4, "window"), (-0.8, 1.2, "door"), (4.0, 1.0, "window"), (7.5, 1.0, "window")]
    wall(s, "WallSouth", "x", z0, x0 - WALL / 2, x1 + WALL / 2, 0, south, WHITEWASH, "noise")
    wall(s, "WallNorth", "x", z1, x0 - WALL / 2, x1 + WALL / 2, 0, north, WHITEWASH, "noise")
    wall(s, "WallWest", "z", x0, z0, z1, 0, [(-2.5, 1.4, "window"), (2.0, 1.2, "window")], WHITEWASH, "noise")
    wall(s, "WallEast", "z", x1, z0, z1, 0, [(-2.5, 1.2, "door"), (2.0, 1.0, "window")], WHITEWASH, "noise")
    open_door(s, "FrontDoor", "x", z0, -0.8, 1.2, 0, -1)
    open_door(s, "GardenDoor", "z", x1, -2.5, 1.2, 0, 1)
    for px in (x0, -5.5 - 0.9, -2.0, 2.0, 5.0 + 0.9, x1):  # the timber frame on the long walls
        for pz in (z0 - WALL / 2 - 0.04, z1 + WALL / 2 + 0.04):
            box(s, "Timber", px - 0.1, px + 0.1, 0, up, pz - 0.03, pz + 0.03, BEAM, "wood", collide=False)
    for pz in (z0 - WALL / 2 - 0.04, z1 + WALL / 2 + 0.04):
        box(s, "TimberSill", x0 - 0.1, x1 + 0.1, up - 0.25, up - 0.05, pz - 0.03, pz + 0.03, BEAM, "wood",
            collide=False)
    box(s, "DoorStep", -1.5, -0.1, 0, 0.08, z0 - 0.8, z0 - 0.1, STONE, "brick", collide=False)

    # ---- the roof: two steep slopes from the attic's knee walls to a ridge along x, gables of brick
    pitch = math.radians(PITCH)
    mid = (z0 + z1) / 2
    half = (z1 - z0) / 2 + 0.5  # the eaves overhang the walls
    eave = up + KNEE
    for side in (-1, 1):
        solid(s, "Roof", (0, eave + half * math.tan(pitch) / 2 - 0.1, mid + side * half / 2),
              (x1 - x0 + 1.0, 0.2, half / math.cos(pitch)), THATCH, "brick", 0.5, rotation=(side * PITCH, 0, 0),
              collide=False)
    course = 0.2
    for side in (-1, 1):  # brick courses that narrow under the slopes, each as wide as the roof at its middle
        for i in range(int((KNEE + half * math.tan(pitch)) / course)):
            top = up + (i + 1) * course
            w = min((z1 - z0) / 2 + WALL / 2, half - max(0.0, top - course / 2 - eave) / math.tan(pitch))
            if w > 0.1:
                box(s, "Gable", side * x1 - WALL / 2, side * x1 + WALL / 2, up + i * course, top, mid - w, mid + w,
                    WHITEWASH, "noise", 0.5)
        solid(s, "GableWindow", (side * (x1 + WALL / 2 + 0.02), up + 1.5, mid), (0.04, 1.0, 1.2), [1.0, 0.78, 0.45],
              collide=False, glow=True)
    box(s, "Chimney", -6.0, -5.2, eave, eave + half * math.tan(pitch) + 1.0, 1.0, 1.8, [0.7, 0.45, 0.38], "brick",
        collide=False)

    # ---- ground floor: the hall between the rooms
    wall(s, "WallHallWest", "z", -2, z0, z1, 0, [(-2.5, 1.2, "room", -1), (2.0, 1.2, "room", -1)], ROSE_PAPER, "fabric")
    wall(s, "WallHallEast", "z", 2, z0, z1, 0, [(-2.5, 1.2, "room", 1), (2.0, 1.2, "door")], SAGE_PAPER, "fabric")
    wall(s, "WallParlourBedroom", "x", 0, x0, -2, 0, [], ROSE_PAPER, "fabric")
    wall(s, "WallKitchenPantry", "x", 0, 2, x1, 0, [], [0.95, 0.92, 0.8], "tiles")
    wall(s, "WallPantryBath", "z", 6, 0, z1, 0, [(2.0, 1.0, "locked")], [0.9, 0.9, 0.92], "tiles")
    ux0, ux1, uz0, uz1 = UP_STAIR
    stairs(s, "Step", ux0, ux1, uz0, 0.0, round(up / STEP_RISE), 1)
    box(s, "HallRunner", -1.7, -0.8, 0.0, 0.015, -4.2, 3.4, [0.55, 0.2, 0.35], "fabric", 2.0, collide=False)
    box(s, "CoatRack", -1.85, -1.75, 0, 1.8, -4.6, -4.5, BEAM, "wood")
    model(s, "HallCabinet", "cabinet", -1.55, 0, 3.3, 90, size=(0.52, 0.9, 0.82))
    # the hall takes its light from the rooms either side: the renderer draws eight lights at most
    solid(s, "HallLamp", (-0.6, up - 0.55, -1.5), (0.4, 0.22, 0.4), [1.0, 0.9, 0.7], mesh="sphere", collide=False,
          glow=True)
    cash_at(-1.55, 0.9, 3.3)  # on the hall cabinet
    cash_at(0.05, 0, 2.4)  # behind the stairs
    cash_at(1.4, 0, -4.3)
    cash_at(0.05, 2.2, -0.45)  # halfway up the stairs

    # the parlour: a fireplace, the sofa and an armchair round a low table, a bookshelf, a cabinet
    box(s, "Fireplace", x0 + 0.1, x0 + 0.7, 0, 1.2, -3.4, -1.6, [0.7, 0.45, 0.38], "brick")
    box(s, "Mantel", x0 + 0.1, x0 + 0.85, 1.2, 1.3, -3.6, -1.4, BEAM, "wood")
    solid(s, "Fire", (x0 + 0.73, 0.4, -2.5), (0.04, 0.5, 0.9), [1.0, 0.55, 0.2], collide=False, glow=True)
    s.add({"id": s.oid("FireLight"), "name": "FireLight", "transform": {"position": r3((x0 + 1.3, 0.7, -2.5))},
           "components": [{"type": "Light", "lightType": 1, "color": [1.0, 0.55, 0.25], "intensity": 1.5,
                           "range": 7.0}]})
    model(s, "Sofa", "sofa", -5.0, 0, -0.65, 180, size=(2.1, 0.84, 0.87))
    model(s, "Armchair", "sofa", -7.9, 0, -0.9, 130, scale=(0.55, 1.0, 1.0), size=(1.2, 0.84, 0.9))
    table(s, -5.0, 0, -2.4, 1.1, 0.65, 0.45, name="TeaTable")
    model(s, "ParlourBookshelf", "bookshelf", -3.2, 0, -4.75, 0, size=(1.24, 2.0, 0.35), centre=(-0.58, 1.0, 0))
    furniture(s, "props/cabinet", -6.6, 0, -4.65, "ParlourCabinet", 0, (0.82, 0.9, 0.52))
    cash_at(-6.6, 0.1, -4.65)  # behind the cabinet's doors
    box(s, "ParlourRug", -6.5, -3.5, 0.0, 0.015, -3.6, -1.4, [0.6, 0.3, 0.45], "fabric", 2.0, collide=False)
    lamp(s, -5.0, up - 0.55, -2.4, (1.0, 0.75, 0.5), 1.1, 8.0, name="ParlourLamp")
    cash_at(-5.0, 0.45, -2.4)  # on the tea table
    cash_at(-8.2, 1.3, -2.5)  # on the mantelpiece
    cash_at(-5.0, 0.45, -0.6)  # on the sofa
    cash_at(-2.6, 0, -1.0)
    cash_at(-8.4, 0, -4.4)

    # GRANDMA's bedroom: the bed under the west window, bedside tables, the wardrobe, the commode
    model(s, "Bed", "bed", -7.9, 0, 2.0, 90, size=(2.06, 1.0, 1.56))
    furniture(s, "props/bedsidetable", -8.6, 0, 0.55, "BedsideTable", 90, (0.45, 0.55, 0.46))
    furniture(s, "props/bedsidetable", -8.6, 0, 3.45, "BedsideTable2", 90, (0.45, 0.55, 0.46))
    furniture(s, "props/wardrobe", -4.6, 0, 3.6, "Wardrobe", 180, (1.1, 2.0, 0.6))
    furniture(s, "props/commode", -3.4, 0, 0.45, "Commode", 0, (0.9, 0.85, 0.48))
    cash_at(-8.6, 0.3, 3.45)  # in a bedside table's drawer
    cash_at(-4.6, 0.05, 3.6)  # in the wardrobe
    cash_at(-3.4, 0.62, 0.45)  # in the commode's top drawer
    box(s, "BedroomRug", -7.0, -5.0, 0.0, 0.015, 0.8, 3.2, LILAC_PAPER, "fabric", 2.0, collide=False)
    lamp(s, -5.5, up - 0.55, 2.0, (1.0, 0.72, 0.55), 1.0, 7.0, name="BedroomLamp")
    cash_at(-8.6, 0.55, 0.55)  # on a bedside table
    cash_at(-7.6, 1.0, 2.0)  # on the bed
    cash_at(-2.7, 0, 3.4)

    # the kitchen: counters and a stove along the south wall, the fridge, a table with chairs
    box(s, "Counter", 2.2, 5.9, 0, 0.9, -4.9, -4.3, [0.75, 0.85, 0.8], "wood")
    box(s, "Worktop", 2.2, 5.9, 0.9, 0.94, -4.9, -4.25, [0.85, 0.8, 0.7], "noise", collide=False)
    box(s, "Stove", 4.2, 5.0, 0.94, 0.97, -4.85, -4.35, [0.15, 0.15, 0.15], collide=False)
    box(s, "WallShelf", 2.2, 5.9, 1.6, 1.65, -4.9, -4.6, BEAM, "wood", collide=False)
    model(s, "Fridge", "fridge", 2.5, 0, -0.6, 90, size=(0.64, 1.8, 0.7), centre=(0, 0.9, 0.05))
    table(s, 3.8, 0, -2.2, 1.2, 0.8, name="KitchenTable")
    model(s, "KitchenChair", "chair", 3.8, 0, -1.3, 180)
    model(s, "KitchenChair", "chair", 4.7, 0, -2.2, -90)
    lamp(s, 4.8, up - 0.55, -2.2, (1.0, 0.85, 0.65), 1.2, 8.0, name="KitchenLamp")
    cash_at(3.8, 0.76, -2.2)  # on the kitchen table
    cash_at(3.0, 0.94, -4.6)  # on the worktop
    cash_at(5.5, 0.94, -4.6)
    cash_at(3.2, 0, -0.6)  # by the fridge
    cash_at(6.5, 0, -0.6)
    cash_at(8.2, 0, -4.5)  # beside the cellar stairs

    # the pantry: shelves of jars on both walls (the bathroom beside it is locked)
    pantry = bookshelf(s, 4.0, 0, 3.7, 3.6, 2.0, 0.4, along="x", name="PantryShelf")
    low = bookshelf(s, 4.0, 0, 0.3, 3.0, 2.0, 0.4, along="x", name="PantryShelf")
    prop(s, "props/crate", 5.3, 0.4, 1.8, "PantryCrate")
    cash_at(3.2, pantry[3], 3.7)  # high on the pantry shelf
    cash_at(4.8, pantry[1], 3.7)
    cash_at(3.0, low[2], 0.3)
    cash_at(3.5, 0, 2.0)
    cash_at(5.3, 0.8, 1.8)  # on the crate
    box(s, "Bathtub", 6.3, 8.8, 0, 0.6, 2.8, 3.8, WHITE, "tiles")
    box(s, "Basin", 8.3, 8.8, 0, 0.85, 0.3, 0.9, WHITE, "tiles")

    # ---- the conservatory: glass walls and a sloping glass roof on a timber frame, plants and wicker chairs
    slab(s, "FloorConservatory", (cx0, cx1, cz0, cz1), [], -0.3, 0.0, [0.85, 0.8, 0.75], "tiles", 1.0)
    glass_h = 2.6
    for name, ax, at, a, b, gaps in (("GlassWest", "z", cx0, cz0, cz1, []), ("GlassEast", "z", cx1, cz0, cz1, []),
                                     ("GlassNorth", "x", cz1, cx0, cx1, [(-1.6, 0.0)])):
        pieces, pos = [], a
        for g0, g1 in gaps:
            pieces.append((pos, g0))
            pos = g1
        pieces.append((pos, b))
        for p0, p1 in pieces:
            if ax == "x":
                box(s, name, p0, p1, 0, glass_h, at - 0.04, at + 0.04, GLASS, None)
            else:
                box(s, name, at - 0.04, at + 0.04, 0, glass_h, p0, p1, GLASS, None)
    for px in (cx0, -3.5, -1.6, 0.0, 2.0, cx1):
        box(s, "Mullion", px - 0.06, px + 0.06, 0, glass_h, cz1 - 0.06, cz1 + 0.06, WHITE, "wood", collide=False)
    for pz in (cz0 + 2.5, cz1):
        for px in (cx0, cx1):
            box(s, "Mullion", px - 0.06, px + 0.06, 0, glass_h, pz - 0.06, pz + 0.06, WHITE, "wood", collide=False)
    slope = math.atan2(up - 0.3 - glass_h, cz1 - cz0)
    solid(s, "GlassRoof", ((cx0 + cx1) / 2, (up - 0.3 + glass_h) / 2, (cz0 + cz1) / 2),
          (cx1 - cx0 + 0.2, 0.05, (cz1 - cz0) / math.cos(slope)), GLASS, None, rotation=(math.degrees(slope), 0, 0),
          collide=False)
    model(s, "ConservatoryTable", "table", -2.5, 0, 6.5, 0, size=(1.4, 0.75, 0.8))
    model(s, "WickerChair", "chair", -2.5, 0, 7.4, 180)
    model(s, "WickerChair", "chair", -3.6, 0, 6.5, 90)
    for i, (px, pz) in enumerate(((-5.3, 4.7), (-5.3, 8.3), (3.3, 8.3), (3.3, 4.7), (1.0, 8.4))):
        solid(s, "FlowerPot", (px, 0.25, pz), (0.5, 0.5, 0.5), [0.7, 0.4, 0.3], "noise", mesh="cylinder")
        model(s, "PotPlant", "bush", px, 0.45, pz, i * 40, scale=(0.8, 1.1, 0.8))
    lamp(s, -1.0, glass_h - 0.2, 6.5, (1.0, 0.85, 0.6), 1.1, 8.0, name="ConservatoryLamp")
    cash_at(-2.2, 0.75, 6.5)  # on the conservatory table
    cash_at(2.5, 0, 5.0)
    cash_at(-4.5, 0, 8.4)
    cash_at(0.5, 0, 7.2)

    # ---- the attic under the roof: low knee walls along the eaves, a sewing corner, trunks, a spare bed
    y = up
    box(s, "KneeWallSouth", x0, x1, y, y + KNEE, z0 - WALL / 2, z0 + WALL / 2, WHITEWASH, "noise")
    box(s, "KneeWallNorth", x0, x1, y, y + KNEE, z1 - WALL / 2, z1 + WALL / 2, WHITEWASH, "noise")
    box(s, "StairRail", ux0 - 0.06, ux0, y, y + 1.0, uz0, uz1, BEAM, "wood")
    box(s, "StairRailEnd", ux0, ux1, y, y + 1.0, uz0 - 0.06, uz0, BEAM, "wood")
    box(s, "StairRailEast", ux1, ux1 + 0.06, y, y + 1.0, uz0, uz1, BEAM, "wood")
    for bx in (-6.0, -3.0, 3.0, 6.0):  # the rafters overhead
        box(s, "Collar", bx - 0.08, bx + 0.08, y + 3.0, y + 3.16, z0 + 1.5, z1 - 1.5, BEAM, "wood", collide=False)
    model(s, "SpareBed", "bed", -7.0, y, 1.9, 180, size=(1.56, 1.0, 2.06))
    furniture(s, "props/wardrobe", 7.8, y, -0.5, "AtticWardrobe", -90, (1.1, 2.0, 0.6))
    cash_at(7.8, y + 0.05, -0.5)  # in the wardrobe
    model(s, "SewingTable", "table", -4.0, y, -3.6, 0, size=(1.4, 0.75, 0.8))
    model(s, "SewingChair", "chair", -4.0, y, -2.7, 180)
    box(s, "Mannequin", -6.2, -5.8, y, y + 1.6, -3.9, -3.5, [0.85, 0.75, 0.65], "fabric")
    for i, (tx, tz, h) in enumerate(((4.0, -3.9, 0.6), (5.2, -3.9, 0.6), (4.6, -3.9, 1.2))):
        box(s, "Trunk", tx - 0.55, tx + 0.55, y + h - 0.6, y + h, tz - 0.4, tz + 0.4, [0.5, 0.35, 0.25], "wood")
    for i, (cx, cz) in enumerate(((6.5, 2.8), (5.6, 2.8))):
        prop(s, "props/crate", cx, y + 0.4, cz, "AtticCrate%d" % i)
    model(s, "RockingHorse", "chair", -1.0, y, 3.0, 45)
    lamp(s, 0.0, y + 2.6, -1.5, (1.0, 0.8, 0.55), 1.1, 10.0, name="AtticLamp")
    for c in ((-7.0, y + 0.6, 2.3), (-4.0, y + 0.75, -3.6), (4.6, y + 1.2, -3.9), (4.0, y + 0.6, -3.9),
              (7.2, y, -1.6), (-8.0, y, -3.6), (-2.2, y, 3.3), (2.5, y, -3.9), (6.0, y, 0.8), (-1.0, y, -3.9),
              (0.0, y, 2.5), (8.2, y, 3.0), (-5.8, y, -0.5), (3.0, y, 1.0)):
        cash_at(*c)
    return s


NAME = "house1"


# The rooms the renderer tells apart (docs/rendering.md): a box each, x0 y0 z0 x1 y1 z1, and the rooms
# seen from it through doorways, the stair hole, windows and the conservatory's glass (seeing goes both
# ways). The bathroom's door is locked, so it shows only to the garden; the cellar only to the kitchen.
_UP = STOREY
ROOMS = [
    ("hall", (-2, 0, HOUSE[2], 2, _UP, HOUSE[3]), ["parlour", "bedroom", "kitchen", "pantry", "attic", "conservatory",
                                                    "outside"]),
    ("parlour", (HOUSE[0], 0, HOUSE[2], -2, _UP, 0), ["kitchen", "pantry", "outside"]),
    ("bedroom", (HOUSE[0], 0, 0, -2, _UP, HOUSE[3]), ["kitchen", "pantry", "conservatory", "outside"]),
    ("kitchen", (2, 0, HOUSE[2], HOUSE[1], _UP, 0), ["cellar", "outside"]),
    ("pantry", (2, 0, 0, 6, _UP, HOUSE[3]), ["conservatory", "outside"]),
    ("bathroom", (6, 0, 0, HOUSE[1], _UP, HOUSE[3]), ["outside"]),
    ("cellar", (CELLAR[0], CELLAR_FLOOR, CELLAR[2], CELLAR[1], 0, CELLAR[3]), []),
    ("attic", (HOUSE[0], _UP, HOUSE[2], HOUSE[1], 9.0, HOUSE[3]), ["outside"]),
    ("conservatory", (CONSERVATORY[0], 0, CONSERVATORY[2], CONSERVATORY[1], 4.0, CONSERVATORY[3]), ["outside"]),
]


def build():
    s = cottage()
    rig(s, start=(-0.8, 0.1, -22.0), exit_at=(-0.8, 0, 22.5), cash=CASH)
    moon = next(o for o in s.objects if o["id"] == "sun")
    moon["name"] = "Moon"
    moon["transform"]["rotation"] = [38, 150, 0]
    moon["components"][0].update({"color": [0.55, 0.62, 0.9], "intensity": 0.45})
    # zombies in the vegetable patch and the orchard, robots by the well and the washing line; the
    # Vorna on the path, in the parlour, the kitchen, the attic and the conservatory
    enemies(s, spawners=[(-22, 0, 22, 135), (22, 0, 22, 225)],
            zombies=[(-16, 0, -8, 180, 1), (-14, 0, 10, 150), (14, 0, 18, 200)],
            robots=[(12, 0, -10, 220, 0), (18, 0, 12, 180)],
            routes=[[(12, 0, -10), (18, 0, 12), (14, 0, 18)], [(-16, 0, -8), (-14, 0, 10)]],
            vornas=[(-0.8, 0, -10, 180), (-4.0, 0, -3.2, 90), (4.8, 0, -3.4, 270), (-2.0, STOREY, -1.0, 180),
                    (-1.0, 0, 5.5, 180)])
    # the kid hides in the vegetable patch, the orchard, the parlour or the attic; tarvik by the well,
    # the washing line or the kitchen
    friends(s, kids=[(-15, 0, -6.5, 90), (13, 0, 16.5, 200), (-4.5, 0, -2.5, 90), (-2.0, STOREY, -1.5, 180)],
            tarviks=[(10.5, 0, -11, 220), (-13, 0, 8.5, 150), (4.8, 0, -2.4, 270)], info_at=(-0.8, 0, -19.5),
            escape_at=(-4.5, 0, -21.0))
    # the page lies in the cellar, in the attic or under the washing line
    page(s, [(5.4, CELLAR_FLOOR, -2.9), (3.9, STOREY, 1.9), (13.4, 0, 12.8)])
    shut_in(s)
    return {
        "comment": "GRANDMA's house: a timber-framed cottage with an attic, a cellar and a "
                   "conservatory in a fenced garden at night. Written by scripts/gen-maps.py; change the map in "
                   "scripts/maps/house1.py.",
        "settings": {
            "render": {"ambient": [0.26, 0.27, 0.36], "skyTop": [0.02, 0.03, 0.09], "skyHorizon": [0.12, 0.14, 0.26],
                       "fog": {"color": [0.08, 0.1, 0.17], "start": 18, "end": 70},
                       "cull": cull([{"name": n, "box": list(b), "sees": v} for n, b, v in ROOMS])},
            "navigation": {"agentRadius": 0.25, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.125},
        },
        "objects": s.objects,
    }
