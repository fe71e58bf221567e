"""GRANDPA's house: a furnished two-storey house with a cellar, in a fenced garden
at dusk."""

import math

from maps.kit import *  # noqa: F401,F403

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
    cash_at(20.2, 1.0, 10)  # on the woodpile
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
    # the walls under the house's outer walls stand a centimetre proud of the garden's cut-out, whose
    # faces would otherwise show through theirs
    box(s, "CellarWallE", cx1 - 0.01, cx1 + WALL, CELLAR_FLOOR, -0.2, cz0, cz1, STONE, "brick")
    box(s, "CellarWallS", cx0, cx1, CELLAR_FLOOR, -0.2, cz0 - WALL, cz0 + 0.01, STONE, "brick")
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
    wall(s, "WallHallWest", "z", -2, z0, z1, 0, [(-3.2, 1.8, "door"), (4.0, 1.0, "room", -1)], PLASTER_WARM, None)
    wall(s, "WallHallEast", "z", 2, z0, z1, 0, [(-4.6, 1.2, "room", 1), (3.0, 1.0, "locked")], PLASTER_WARM, None)
    wall(s, "WallLivingDining", "x", 2, x0, -2, 0, [(-5.0, 1.2, "door")], PLASTER_WARM, None)
    wall(s, "WallKitchenWorkshop", "x", 0, 2, x1, 0, [], PLASTER_WARM, None)

    # hall: the stairs up, a coat rack, a chest of drawers, a lamp
    ux0, ux1, uz0, uz1 = UP_STAIR
    stairs(s, "Step", ux0, ux1, uz0, 0.0, round(up / STEP_RISE), 1)
    furniture(s, "props/commode", -1.55, 0, -1.0, "HallCommode", 90, (0.9, 0.85, 0.48))
    cash_at(-1.55, 0.62, -1.0)  # in its top drawer
    box(s, "CoatRack", -1.85, -1.75, 0, 1.8, -5.4, -5.3, DARK_WOOD, "wood")
    box(s, "HallRug", -1.0, 0.3, 0.0, 0.015, -5.5, -1.5, [0.7, 0.25, 0.2], "fabric", collide=False)
    lamp(s, -0.5, up - 0.4, -3.0, name="HallLamp")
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
    cupboard(s, "GrandfatherClock", -7.6, 0, 2.6, 0.5, 2.1, 0.4, DARK_WOOD, doors=1, along="z")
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
    box(s, "Workbench", 2.6, 5.0, 0, 0.9, 5.2, 5.9, [0.7, 0.55, 0.4], "wood")  # clear of the back door
    cupboard(s, "ToolCabinet", 7.6, 0, 2.0, 1.4, 1.8, 0.6, [0.35, 0.45, 0.55], None, doors=2, along="z")
    for cx, cz, h in ((3.0, 1.0, 0.8), (3.0, 2.0, 0.8), (3.0, 1.5, 1.6)):
        box(s, "Crate", cx - 0.4, cx + 0.4, h - 0.8, h, cz - 0.45 if h < 1 else cz - 0.4, cz + 0.45 if h < 1 else cz + 0.4,
            [0.8, 0.65, 0.45], "wood")
    lamp(s, 5.0, up - 0.4, 3.0, (1.0, 0.9, 0.75), 1.3, 8.0, name="WorkshopLamp")
    cash_at(4.2, 0.9, 5.5)
    cash_at(3.0, 0.8, 0.7)  # on the crates
    cash_at(6.5, 0, 1.0)
    cash_at(5.0, 0, 3.5)
    cash_at(7.0, 0, 4.8)

    # ---- upper floor
    y = up
    wall(s, "WallUpWest", "z", -2, z0, z1, y, [(-1.0, 1.0, "room", -1), (3.5, 1.0, "room", -1)], PLASTER, None)
    wall(s, "WallUpEast", "z", 2, z0, z1, y, [(-3.0, 1.0, "room", 1), (3.0, 1.0, "code")], PLASTER, None)
    wall(s, "WallBedrooms", "x", 1, x0, -2, y, [], PLASTER, None)
    wall(s, "WallStudyBath", "x", 0, 2, x1, y, [], PLASTER, None)
    box(s, "StairRail", ux0 - 0.06, ux0, y, y + 1.0, uz0, uz1, DARK_WOOD, "wood")
    box(s, "StairRailEnd", ux0, ux1, y, y + 1.0, uz0 - 0.06, uz0, DARK_WOOD, "wood")
    lamp(s, -0.5, 2 * up - 0.4, 0.0, name="UpperHallLamp")
    cash_at(-1.2, y, -5.4)
    cash_at(-1.2, y, 5.4)
    cash_at(-0.5, y, 0.0)
    cash_at(-1.3, y, 2.0)

    # GRANDPA's bedroom: a double bed, bedside tables, a wardrobe, a chest of drawers
    bed(s, -5.0, y, -3.6, "z", 1.6, 2.1)
    furniture(s, "props/bedsidetable", -6.2, y, -5.65, "BedsideTable", 0, (0.45, 0.55, 0.42))
    furniture(s, "props/bedsidetable", -3.8, y, -5.65, "BedsideTable2", 0, (0.45, 0.55, 0.42))
    furniture(s, "props/wardrobe", -7.55, y, -0.8, "Wardrobe", 90, (1.1, 2.0, 0.65))
    furniture(s, "props/commode", -4.0, y, 0.64, "Commode", 180, (0.9, 0.85, 0.48))
    cash_at(-6.2, y + 0.3, -5.65)  # in a bedside table's drawer
    cash_at(-7.55, y + 0.05, -0.8)  # in the wardrobe
    cash_at(-4.0, y + 0.38, 0.64)  # in the commode's middle drawer
    lamp(s, -5.0, 2 * up - 0.4, -2.5, (1.0, 0.75, 0.5), 1.3, 8.0, name="BedroomLamp")
    cash_at(-5.0, y + 0.55, -3.0)  # on the bed
    cash_at(-7.0, y, 0.4)  # by the wardrobe
    cash_at(-3.0, y, -5.4)

    # guest bedroom: a single bed, a wardrobe, a small desk and chair
    bed(s, -6.7, y, 3.8, "x", 0.9, 2.0, (0.6, 0.3, 0.35), name="GuestBed")
    furniture(s, "props/wardrobe", -3.4, y, 5.55, "GuestWardrobe", 180, (1.1, 2.0, 0.65))
    cash_at(-3.4, y + 0.05, 5.55)  # in the wardrobe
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


NAME = "housefirst"


# The rooms the renderer tells apart (docs/rendering.md): a box each, x0 y0 z0 x1 y1 z1, and the rooms
# seen from it through doorways, the stairwells and windows (seeing goes both ways). The locked door
# never opens, so the workshop shows only to the garden; the cellar only to the kitchen.
_UP, _TOP = STOREY, 2 * STOREY + 0.2
ROOMS = [
    ("hall", (-2, 0, -6, 2, _UP, 6), ["living", "dining", "kitchen", "upperhall", "bedroom", "guestroom", "study",
                                       "bathroom", "outside"]),
    ("living", (-8, 0, -6, -2, _UP, 2), ["dining", "kitchen", "upperhall", "outside"]),
    ("dining", (-8, 0, 2, -2, _UP, 6), ["kitchen", "outside"]),
    ("kitchen", (2, 0, -6, 8, _UP, 0), ["cellar", "outside"]),
    ("workshop", (2, 0, 0, 8, _UP, 6), ["outside"]),
    ("cellar", (CELLAR[0], CELLAR_FLOOR, CELLAR[2], CELLAR[1], 0, CELLAR[3]), []),
    ("upperhall", (-2, _UP, -6, 2, _TOP, 6), ["bedroom", "guestroom", "study", "bathroom", "outside"]),
    ("bedroom", (-8, _UP, -6, -2, _TOP, 1), ["study", "outside"]),
    ("guestroom", (-8, _UP, 1, -2, _TOP, 6), ["bathroom", "outside"]),
    ("study", (2, _UP, -6, 8, _TOP, 0), ["outside"]),
    ("bathroom", (2, _UP, 0, 8, _TOP, 6), ["outside"]),
]


def build():
    s = house_first()
    rig(s, start=(0, 0.1, -19.0), exit_at=(0, 0, 19.5), cash=CASH)
    # zombies and robots roam the garden; Vorna waits by the gate, in the hall, the kitchen,
    # upstairs and behind the house; survival waves come over the back fence
    enemies(s, spawners=[(-20, 0, 20, 135), (20, 0, 20, 225)],
            zombies=[(-12, 0, -8, 180, 1), (12, 0, 8, 200, 2), (-15, 0, 15, 160)],
            robots=[(15, 0, -8, 220, 0), (-10, 0, 18, 180)],
            vornas=[(3, 0, -10, 180), (-0.8, 0, -4.5, 180), (5.5, 0, -4.2, 270), (-1.0, STOREY, -4.0, 180),
                    (0, 0, 12, 180)],
            routes=[[(15, 0, -8), (16.5, 0, -15.5), (12, 0, 16), (15, 0, 4)], [(-12, 0, -8), (-20, 0, -8), (-13, 0, 8.5)],
                    [(12, 0, 8), (5.8, 0, 8), (5.0, 0, 3.5), (6.5, 0, 1.0)]])
    # the kid hides by the garden table, at the shed, in the cellar or in the guest room; tarvik in
    # the back garden, by the front path or in the living room; a football on the west lawn
    friends(s, kids=[(-11.5, 0, 10, 270), (16.5, 0, -15.5, 0), (4.0, CELLAR_FLOOR, -3.2, 90), (-7.0, STOREY, 1.6, 90)],
            tarviks=[(-6, 0, 16, 180), (3, 0, -12, 200), (-2.6, 0, -1.0, 270)], info_at=(0, 0, -16.5),
            escape_at=(-3.5, 0, -20.5), football=(-14, -1, -21.0, -1, 90))
    # the page lies in the cellar, in the study upstairs or by the shed
    page(s, [(5.1, CELLAR_FLOOR, -3.6), (-1.5, STOREY, 4.2), (14.3, 0, -15.8)])
    shut_in(s)
    return {
        "comment": "GRANDPA's house: a furnished two-storey house with a cellar, in a fenced "
                   "garden at dusk. Written by scripts/gen-maps.py; change the map in scripts/maps/housefirst.py.",
        "settings": {
            "render": {"ambient": [0.46, 0.42, 0.4], "skyTop": [0.2, 0.3, 0.55], "skyHorizon": [0.95, 0.68, 0.45],
                       "fog": {"color": [0.78, 0.62, 0.5], "start": 25, "end": 95},
                       "cull": cull([{"name": n, "box": list(b), "sees": v} for n, b, v in ROOMS])},
            "navigation": {"agentRadius": 0.25, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.125},
        },
        "objects": s.objects,
    }
