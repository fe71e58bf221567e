"""The park (map 0): lawns inside a clipped hedge, a gravel path from the south gate to the north
gate crossed by one from east to west round a paved circle, a raised pond, a playground on sand, a
kiosk with its yard, benches and lamps along the paths, trees; a bright summer day."""

import math

from maps.kit import *  # noqa: F401,F403

HALF = 24.0  # the park is 48 m square inside its hedge
GRAVEL = [0.86, 0.8, 0.68]
PAVING = [0.78, 0.76, 0.72]
HEDGE = [0.45, 0.7, 0.4]
SAND = [0.95, 0.85, 0.6]
POND_WATER = [0.3, 0.55, 0.6, 0.6]
POND = (12.0, 10.0, 5.0, 3.6)  # centre x, z and the half-lengths of its water along x and z
POND_SURFACE, POND_FLOOR = -0.15, -1.9  # deep enough to swim in
KERB, KERB_HIGH = 0.4, 0.25  # the stone kerb round it
PLAYGROUND = (-13.0, 9.0)
KIOSK = (-9.0, -13.0)

CASH = []  # (x, y, z) of every bundle, filled while laying out the park


def cash_at(x, y, z):
    CASH.append((x, y, z))


def park():
    s = Scene()
    h = HALF

    # ground and the hedge round it (gaps at the south and north gates, closed by iron gates)
    px, pz, rx, rz = POND
    pond = (px - rx, px + rx, pz - rz, pz + rz)
    slab(s, "Ground", (-h - 2, h + 2, -h - 2, h + 2), [pond], -1.0, 0.0, [0.62, 0.85, 0.5], "grass", 0.35)
    for name, x0, x1, z0, z1 in (("HedgeWest", -h - 1, -h, -h - 1, h + 1), ("HedgeEast", h, h + 1, -h - 1, h + 1),
                                 ("HedgeSouth", -h, -2.5, -h - 1, -h), ("HedgeSouth", 2.5, h, -h - 1, -h),
                                 ("HedgeNorth", -h, -2.5, h, h + 1), ("HedgeNorth", 2.5, h, h, h + 1)):
        box(s, name, x0, x1, 0, 1.8, z0, z1, HEDGE, "grass", 0.8)
    for z in (-h - 0.5, h + 0.5):
        box(s, "Gate", -2.5, 2.5, 0, 1.9, z - 0.05, z + 0.05, [0.2, 0.22, 0.2], "noise", 2.0)
        for x in (-2.6, 2.6):
            box(s, "GatePost", x - 0.2, x + 0.2, 0, 2.3, z - 0.2, z + 0.2, STONE, "brick")

    # paths: gravel from gate to gate and across, a paved circle where they meet
    box(s, "PathNorthSouth", -1.5, 1.5, 0.0, 0.02, -h, h, GRAVEL, "noise", 0.5, collide=False)
    box(s, "PathEastWest", -h, h, 0.0, 0.02, -1.3, 1.3, GRAVEL, "noise", 0.5, collide=False)
    solid(s, "Circle", (0, 0.015, 0), (9, 0.03, 9), PAVING, "tiles", 0.7, mesh="cylinder", collide=False)
    box(s, "PathToPond", 1.5, px - rx - KERB, 0.0, 0.02, 9.0, 10.6, GRAVEL, "noise", 0.5, collide=False)
    box(s, "PathToPlayground", -8.5, -1.5, 0.0, 0.02, 8.2, 9.8, GRAVEL, "noise", 0.5, collide=False)
    # a flower bed in the middle of the circle with a stone border
    solid(s, "FlowerBed", (0, 0.2, 0), (3.2, 0.4, 3.2), STONE, "brick", 1.0, mesh="cylinder")
    solid(s, "Flowers", (0, 0.45, 0), (2.9, 0.2, 2.9), [0.9, 0.45, 0.55], "fabric", 2.0, mesh="cylinder",
          collide=False)
    cash_at(0, 0.4, -1.3)  # on the flower bed's border

    # benches round the circle and along the paths, lamps between them
    for i, (x, z, yaw) in enumerate(((-2.4, -8, 90), (2.4, -12, -90), (-2.4, 14, 90), (2.4, 18, -90),
                                      (-8, -2.2, 0), (8, 2.2, 180), (-18, -2.2, 0), (18, 2.2, 180),
                                      (0, 4.7, 180), (0, -4.7, 0))):
        model(s, "Bench", "bench", x, 0, z, yaw, size=(1.8, 0.85, 0.6), centre=(0, 0.42, -0.05))
    for c in ((-2.4, 0.45, -8), (2.4, 0.45, 18), (-8, 0.45, -2.2), (18, 0.45, 2.2), (0, 0.45, 4.7)):
        cash_at(*c)  # left on the benches
    for x, z in ((-2.2, -18), (2.2, -6), (-2.2, 6), (2.2, 12), (-2.2, 20), (-12, 1.8), (12, -1.8), (-20, -1.8),
                 (20, 1.8)):
        model(s, "Lamp", "lamp", x, 0, z, 0 if x < 0 else 180, size=(0.3, 4.0, 0.3))

    # the pond: still water sunk in the lawn inside a low stone kerb, reeds at its edge, a bundle lost
    # on its muddy floor; agents walk round it, the player swims (and heaves himself out at the kerb)
    x0, x1, z0, z1 = pond
    basin(s, "PondBasin", pond, POND_FLOOR, -1.0, [0.42, 0.45, 0.33], "noise", 0.6)
    water(s, "PondWater", pond, POND_SURFACE, POND_SURFACE - POND_FLOOR, POND_WATER)
    # a sloping bank at the west end walks a swimmer out (through a gap in the kerb, at the path's end)
    run, wide = 4.0, 2.4
    slope = math.atan2(-POND_FLOOR, run)
    normal = (math.sin(slope), math.cos(slope))
    solid(s, "PondBank", (x0 + run / 2 - normal[0] * 0.2, POND_FLOOR / 2 - normal[1] * 0.2, pz),
          (math.hypot(run, POND_FLOOR), 0.4, wide), [0.5, 0.47, 0.36], "noise", 0.6,
          rotation=(0, 0, -math.degrees(slope)), nav=False)
    for name, a0, a1, b0, b1 in (("PondKerbSouth", x0 - KERB, x1 + KERB, z0 - KERB, z0),
                                 ("PondKerbNorth", x0 - KERB, x1 + KERB, z1, z1 + KERB),
                                 ("PondKerbWest", x0 - KERB, x0, z0, pz - wide / 2),
                                 ("PondKerbWest", x0 - KERB, x0, pz + wide / 2, z1),
                                 ("PondKerbEast", x1, x1 + KERB, z0, z1)):
        box(s, name, a0, a1, -0.3, KERB_HIGH, b0, b1, [0.75, 0.74, 0.7], "noise", 1.0)
    for i, (dx, dz) in enumerate(((-4.4, 2.9), (-3.6, 3.2), (4.3, -2.8), (4.5, 2.2))):
        solid(s, "Reeds", (px + dx, 0.3, pz + dz), (0.5, 1.0, 0.5), [0.45, 0.6, 0.3], "grass", mesh="cylinder",
              collide=False)
    for c in ((x0 - KERB - 0.5, 0, pz), (x1 + KERB + 0.5, 0, pz), (px, 0, z0 - KERB - 0.5), (px, 0, z1 + KERB + 0.5),
              (px + 3.0, 0, z0 - KERB - 0.9), (px - 3.0, 0, z1 + KERB + 0.9)):
        cash_at(*c)  # round the pond, at the foot of its kerb

    # the playground on a bed of sand, a low wooden border round it
    gx, gz = PLAYGROUND
    box(s, "Sand", gx - 5, gx + 5, 0.0, 0.03, gz - 4, gz + 4, SAND, "noise", 0.6, collide=False)
    model(s, "Playground", "playground", gx, 0, gz, 0, size=(4.8, 2.7, 2.6), centre=(0.67, 1.35, 0.18))
    for i, (x0, x1, z0, z1) in enumerate(((gx - 5, gx + 5, gz - 4.1, gz - 4), (gx - 5, gx + 5, gz + 4, gz + 4.1),
                                          (gx - 5.1, gx - 5, gz - 4.1, gz + 4.1))):
        box(s, "SandBorder", x0, x1, 0, 0.15, z0, z1, OAK, "wood", collide=False)
    for c in ((gx - 3.5, 0, gz - 2.5), (gx + 4, 0, gz + 2.8), (gx - 3.8, 0, gz + 3), (gx + 0.5, 0, gz - 2.6),
              (gx + 3.8, 0, gz - 3)):
        cash_at(*c)  # dropped in the sand

    # the kiosk by the south path with a table of bottles; its yard of crates behind it
    kx, kz = KIOSK
    model(s, "Kiosk", "kiosk", kx, 0, kz, 90, size=(2.6, 3.0, 2.6), centre=(0, 1.5, 0.3))
    table(s, kx + 3.5, 0, kz + 0.5, 1.4, 0.8, name="KioskTable")
    chair(s, kx + 3.5, 0, kz + 1.4, 180, name="KioskChair")
    prop(s, "props/bottles", kx + 3.5, 0.76 + 0.16, kz + 0.3, "Bottles0")
    for i, (x, y, z) in enumerate(((kx + 3.0, 0.4, kz - 2.8), (kx + 1.9, 0.4, kz - 3.4), (kx + 2.5, 1.2, kz - 3.1))):
        prop(s, "props/crate", x, y, z, "Crate%d" % i)
    cash_at(kx + 3.9, 0.76, kz + 0.7)  # on the kiosk's table
    cash_at(kx - 2.2, 0, kz)  # behind the kiosk
    cash_at(kx + 3.0, 0.8, kz - 2.2)  # on a crate in the yard

    # the gardeners' yard in the south-east: a shed, barrels and a gas can by the hedge
    box(s, "Shed", 16, 22, 0, 2.5, -22.5, -18.5, [0.62, 0.5, 0.4], "wood", 1.2)
    solid(s, "ShedRoof", (19, 2.7, -20.5), (6.6, 0.2, 4.8), [0.45, 0.3, 0.25], "brick", 0.7, rotation=(6, 0, 0),
          collide=False)
    for i, (x, z) in enumerate(((8, -15), (10.5, -15), (13, -15), (15.5, -14.4))):
        prop(s, "props/barrel", x, 0.45, z, "Barrel%d" % i)
    prop(s, "props/gascan", 6.2, 0.27, -15.4, "GasCan0")
    for c in ((18, 0, -17.5), (22.5, 0, -16), (11.8, 0, -16.6)):
        cash_at(*c)

    # trees and pines over the lawns, bushes along the hedge
    for i, (x, z, kind) in enumerate(((-18, -18, "tree"), (-8, -20, "pine"), (8, -20, "tree"), (20, -10, "pine"),
                                      (-20, -10, "tree"), (-20, 2, "pine"), (-19, 18, "tree"), (-8, 18, "pine"),
                                      (-4, 14, "tree"), (8, 19, "tree"), (19, 19, "pine"), (20, 4, "tree"),
                                      (6, -8, "tree"), (-6, -6, "pine"), (5, 5, "tree"), (-14, -13, "pine"))):
        model(s, kind.capitalize(), kind, x, 0, z, (i * 47) % 360, size=(0.5, 4.0, 0.5))
    for i, (x, z) in enumerate(((-23, -6), (-23, 8), (-23, 14), (23, -20), (23, 10), (23, 16), (-12, 23), (-6, 23),
                                (6, 23), (12, 23), (-12, -23), (-6, -23), (6, -23), (12, -23.2))):
        model(s, "Bush", "bush", x, 0, z, (i * 71) % 360, scale=(1.4, 1.2, 1.4))
    for c in ((-18, 0, -16.6), (-8, 0, -18.6), (8, 0, -18.6), (20, 0, -8.6), (-20, 0, -8.6), (-20, 0, 3.4),
              (-19, 0, 16.6), (-8, 0, 16.6), (-4, 0, 15.4), (8, 0, 17.6), (19, 0, 17.6), (20, 0, 5.4),
              (6, 0, -6.6), (-6, 0, -4.6), (5, 0, 6.4), (-14, 0, -11.6)):
        cash_at(*c)  # under the trees
    for c in ((-22, 0, -6), (-22, 0, 14), (22, 0, 10), (-12, 0, 22), (12, 0, 22), (-12, 0, -22), (6, 0, -22)):
        cash_at(*c)  # in the bushes along the hedge

    # the lawns: bundles lost in the grass, on both sides of the paths
    for c in ((-5, 0, -10), (5, 0, -3), (-10, 0, -8), (12, 0, -8), (16, 0, -4), (-17, 0, 3), (-10, 0, 3),
              (10, 0, 4), (16, 0, 14), (-14, 0, 18), (4, 0, 20), (-4, 0, 20), (20, 0, -2), (-20, 0, 12),
              (14, 0, -11), (-16, 0, -18), (3.5, 0, -19), (-3.5, 0, -15), (-11, 0, -18), (-3, 0, -21),
              (13, 0, 20), (-22, 0, -20)):
        cash_at(*c)

    # the brawl ring on the west lawn and the taser probe on the east one
    brawl_ring(s, -14, -4)
    taser_probe(s, 14, -6)

    # the keeper's corner north of the pond: a box of prizes, the stands, furniture to open and a
    # door in its frame; a football by the east path, kicked towards the goal at the east hedge
    prop(s, "props/mysterybox", 15.5, 0, 16.4, "MysteryBox", yaw=180)
    prop(s, "props/bottleStand", 11.5, 0, 16.0, "BottleStand")
    prop(s, "props/knifeStand", 12.8, 0, 17.6, "KnifeStand")
    prop(s, "props/cashstand", 15.0, 0, 19.2, "CashStand")
    prop(s, "props/commode", 21.0, 0, 13.2, "Commode", yaw=-90)
    prop(s, "props/wardrobe", 21.2, 0, 15.2, "Wardrobe", yaw=-90)
    cash_at(21.0, 0.62, 13.2)  # in the commode's top drawer
    cash_at(21.2, 0.05, 15.2)  # in the wardrobe
    prop(s, "props/door", 17.0, 0, 20.5, "KeepersDoor")
    prop(s, "props/goal", 21.6, 0, -4.0, "Goal", yaw=-90)
    prop(s, "props/footballPlaced", 17.0, 0.11, -4.0, "Football")
    cash_at(px + 2.0, POND_FLOOR, pz - 1.0)  # on the pond's floor: a dive to take
    return s


NAME = "park"


def build():
    s = park()
    rig(s, start=(0, 0.1, -16.0), exit_at=(0, 0, 16.5), cash=CASH)
    look = showroom_look(s, fog_start=40, fog_end=140)  # a summer day with the showroom's light
    # zombies shamble on the lawns, robots patrol the east; Vorna comes down the path
    # from the north gate; survival waves come in at the far corners
    enemies(s, spawners=[(-18, 0, 21, 150), (18, 0, 21, 210)],
            zombies=[(-6, 0, 8, 180), (4, 0, 13, 180), (-12, 0, 14, 160)],
            robots=[(15, 0, 3, 220, 0), (0, 0, 12, 180, 1)],
            vornas=[(0, 0, 6.5, 180), (-1, 0, 21, 180), (17, 0, -1, 270), (-17, 0, 0, 90), (8, 0, -10, 200)],
            routes=[[(15, 0, 3), (16, 0, -10), (10, 0, 4)], [(0, 0, 12), (-10, 0, 3), (10, 0, 4)]])
    # on the player's side: the kid hides in the playground, behind the kiosk, by the pond or in the
    # gardeners' yard; tarvik loiters near the gate; the companion waits there for orders
    friends(s, kids=[(-16.5, 0, 6.5, 90), (-11.2, 0, -13, 270), (12, 0, 5.4, 180), (18, 0, -16.5, 0)],
            tarviks=[(-5, 0, -10, 160), (4.0, 0, -11.0, 200), (10, 0, 4, 200)], info_at=(0, 0, -13.5),
            escape_at=(-4.5, 0, -21.0))
    s.add({"id": "companion", "name": "Companion", "template": "npc/soldier", "parent": "friends",
           "transform": {"position": [2.0, 0, -14.5], "rotation": [0, 0, 0]}})
    # the page lies in the playground's sand, by the pond or in the gardeners' yard
    page(s, [(-12.5, 0, 7.7), (13.3, 0, 15.0), (19.3, 0, -16.2)])
    shut_in(s)
    return {
        "comment": "The park (PARK): lawns inside a hedge, gravel paths, a pond, a playground, a kiosk, benches, "
                   "lamps and trees on a summer day. Written by scripts/gen-maps.py; change the map in "
                   "scripts/maps/park.py.",
        "settings": {
            "render": look,
            "navigation": {"agentRadius": 0.35, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.15},
        },
        "objects": s.objects,
    }
