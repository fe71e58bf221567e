"""The supermarket (SUPERMARKET): a big shop under fluorescent strips, with aisles of stocked shelves,
checkouts, chest freezers and a wall of fridges, a deli counter, a storeroom with an office and a
loading yard behind, and a car park in front, on a bright afternoon."""

from maps.kit import *  # noqa: F401,F403

# Plan (x to the right, z forward; the player starts in the car park at z = -30 looking at the shop):
#
#   z 32  +----------------------------------------------------------+
#         |            loading yard (exit)          | dumpsters      |
#   z 22  +------+---------------------------+--dock door--+---------+
#         |      | fresh: fridges, deli      | storeroom, office   |
#   z 15  |      +------------ cross aisle --+---door--------------+ |
#         |      | freezers | 3 rows | main | 3 rows of shelves    | |
#   z -4  |      |            aisle                                | |
#         |      | checkouts           entrance          checkouts | |
#   z -12 +------+--------------------[ doors ]--------------------+-+
#         |                car park: cars, trolleys, lamp posts       |
#   z -34 +----------------------------------------------------------+
#        x -30  -22                        0                      22  30

SITE = (-30.0, 30.0, -34.0, 32.0)
SHOP = (-22.0, 22.0, -12.0, 22.0)
HIGH = 5.0  # the shop's walls
STORE = (2.0, 22.0, 15.0, 22.0)  # the storeroom, behind the aisles on the east
ROWS = (-15.0, -10.5, -6.0, 6.0, 10.5, 15.0)  # shelf rows (along z), the main aisle between -6 and 6
ROW_Z = (-3.0, 11.0)
SHELF_BOARDS = (0.115, 0.515, 0.915)  # tops of the shelf model's boards a player reaches

CONCRETE = [0.78, 0.78, 0.76]
ASPHALT = [0.42, 0.42, 0.45]
SHOP_WALL = [0.92, 0.93, 0.95]
TILE = [0.96, 0.97, 0.98]
STEEL = [0.7, 0.73, 0.76]
TUBE = [0.97, 0.99, 1.0]
RED = [0.85, 0.18, 0.15]

CASH = []


def cash_at(x, y, z):
    CASH.append((x, y, z))


def strip(s, name, x0, x1, z0, z1, y=HIGH - 0.12):
    """A run of fluorescent tubes under the ceiling (a glowing look; the shop's lights do the lighting)."""
    glow(s, name, x0, x1, y - 0.05, y, z0, z1, TUBE)


def supermarket():
    s = Scene()
    sx0, sx1, sz0, sz1 = SITE
    x0, x1, z0, z1 = SHOP

    # ---- the ground: the car park and the yard, the shop's floor, the site's walls
    slab(s, "Ground", SITE, [SHOP], -1.0, 0.0, ASPHALT, "noise", 0.4)
    box(s, "ShopFloor", x0, x1, -0.3, 0.0, z0, z1, TILE, "tiles", 0.5)
    for name, a, b, c, d in (("SiteWallSouth", sx0, sx1, sz0 - 0.3, sz0), ("SiteWallNorth", sx0, sx1, sz1, sz1 + 0.3),
                             ("SiteWallWest", sx0 - 0.3, sx0, sz0, sz1), ("SiteWallEast", sx1, sx1 + 0.3, sz0, sz1)):
        box(s, name, a, b, 0, 2.4, c, d, CONCRETE, "brick", 0.6)
    # fences close the strips beside the shop, so the yard is reached through the shop
    for fx0, fx1 in ((sx0, x0), (x1, sx1)):
        box(s, "SideFence", fx0, fx1, 0, 2.0, z0 + 0.5, z0 + 0.6, [0.5, 0.55, 0.5], "checker", 2.0)

    # ---- the car park: bays, cars, a trolley shelter, lamp posts, planters
    box(s, "Pavement", x0 - 1, x1 + 1, 0.0, 0.12, z0 - 3.0, z0, CONCRETE, "noise", 0.5)
    for i in range(13):
        bx = -24 + i * 4.0
        box(s, "BayLine", bx - 0.06, bx + 0.06, 0.0, 0.012, -22.5, -17.5, WHITE, collide=False)
        box(s, "BayLine", bx - 0.06, bx + 0.06, 0.0, 0.012, -32.5, -27.5, WHITE, collide=False)
    box(s, "LaneLine", -24, 24, 0.0, 0.012, -25.1, -24.9, [0.95, 0.85, 0.3], collide=False)
    for cx, cz, col in ((-18, -20, [0.75, 0.15, 0.15]), (-10, -20, [0.2, 0.35, 0.7]), (6, -20, [0.9, 0.9, 0.9]),
                        (14, -20, [0.15, 0.5, 0.3]), (-14, -30, [0.85, 0.7, 0.2]), (10, -30, [0.3, 0.3, 0.32]),
                        (18, -30, [0.6, 0.2, 0.5])):
        car(s, cx, cz, col)
        cash_at(cx + 1.6, 0, cz)  # beside the driver's door
    cash_at(-18, 0, -23.0)  # in front of a bonnet
    cash_at(10, 0, -33.0)
    # the trolley shelter: a roof on posts over rows of trolleys
    box(s, "TrolleyRoof", -4.5, 4.5, 2.3, 2.4, -21.5, -18.5, [0.2, 0.45, 0.75], collide=False)
    for px in (-4.3, 4.3):
        for pz in (-21.3, -18.7):
            box(s, "TrolleyPost", px - 0.06, px + 0.06, 0, 2.3, pz - 0.06, pz + 0.06, STEEL)
    for i in range(4):
        box(s, "Trolleys", -3.6 + i * 1.9, -2.4 + i * 1.9, 0, 1.0, -21.0, -19.0, STEEL, "checker", 3.0)
    cash_at(-1.1, 0, -18.2)  # in front of the trolleys
    cash_at(2.8, 0, -18.2)
    for lx in (-20, -4, 4, 20):
        model(s, "LampPost", "lamp", lx, 0, -25, 90 if lx < 0 else -90, size=(0.3, 4.0, 0.3))
        cash_at(lx + 0.8, 0, -25.8)
    for px in (-26, 26):
        box(s, "Planter", px - 1.5, px + 1.5, 0, 0.5, -24, -16, [0.6, 0.55, 0.5], "brick")
        tree(s, px, -21, 4.5, 3.0)
        bush(s, px, -17.2, 1.2)
        cash_at(px - 1.8 * (px // abs(px)), 0, -23.2)  # at the planter's foot
    cash_at(-26, 0, -32)
    cash_at(26, 0, -32)
    cash_at(0, 0, -33)  # behind the player's start, by the wall
    cash_at(-2, 0.12, -13.5)  # on the pavement by the doors
    cash_at(12, 0.12, -13.5)
    cash_at(-14, 0.12, -13.5)

    # ---- the shop's shell: glass front with the doors, white walls, a roof, the sign
    glass = [0.6, 0.8, 0.9, 0.3]
    for a, b in ((x0, -3.0), (3.0, x1)):  # the front: a wall base, shop windows, a band above
        box(s, "FrontBase", a, b, 0, 0.6, z0 - 0.1, z0 + 0.1, SHOP_WALL, "tiles", 1.0)
        box(s, "ShopWindow", a, b, 0.6, 3.2, z0 - 0.04, z0 + 0.04, glass)
    box(s, "FrontBand", x0, x1, 3.2, HIGH, z0 - 0.15, z0 + 0.15, [0.16, 0.5, 0.32], "noise", 0.2)
    for mx in range(-20, 21, 5):
        if abs(mx) > 3:
            box(s, "Mullion", mx - 0.06, mx + 0.06, 0.6, 3.2, z0 - 0.08, z0 + 0.08, STEEL)
    for side in (-1, 1):  # the sliding doors stand open
        a, b = sorted((side * 3.0, side * 3.8))
        box(s, "SlidingDoor", a, b, 0, 2.8, z0 - 0.3, z0 - 0.22, glass)
    box(s, "Canopy", -5, 5, 3.2, 3.35, z0 - 2.5, z0, [0.85, 0.2, 0.15], "noise", 0.5, collide=False)
    sign(s, "ShopSign", "SUPERMARKET", (0, 4.1, z0 - 0.2), [1, 0.95, 0.55, 1], 0.13)
    box(s, "WallWest", x0 - 0.2, x0, 0, HIGH, z0, z1, SHOP_WALL)
    box(s, "WallEast", x1, x1 + 0.2, 0, HIGH, z0, z1, SHOP_WALL)
    dock0, dock1 = 13.0, 17.0  # the loading dock's door in the back wall
    box(s, "WallNorth", x0, dock0, 0, HIGH, z1, z1 + 0.2, SHOP_WALL)
    box(s, "WallNorth", dock1, x1, 0, HIGH, z1, z1 + 0.2, SHOP_WALL)
    box(s, "WallNorthOverDock", dock0, dock1, 3.2, HIGH, z1, z1 + 0.2, SHOP_WALL)
    box(s, "DockShutter", dock0, dock1, 2.6, 3.2, z1 + 0.05, z1 + 0.15, [0.55, 0.58, 0.6], "checker", 4.0)
    box(s, "Ceiling", x0, x1, HIGH, HIGH + 0.2, z0, z1, [0.9, 0.9, 0.88], "tiles", 0.25, collide=False)
    # bright walls: white tiles to shoulder height, a coloured band over the shelves
    tiles = [0.9, 0.93, 0.95]
    box(s, "DadoWest", x0, x0 + 0.03, 0, 1.4, z0, z1, tiles, "tiles", 0.8, collide=False)
    box(s, "DadoEast", x1 - 0.03, x1, 0, 1.4, z0, z1, tiles, "tiles", 0.8, collide=False)
    box(s, "DadoNorth", x0, STORE[0], 0, 1.4, z1 - 0.03, z1, tiles, "tiles", 0.8, collide=False)
    box(s, "WallBandWest", x0, x0 + 0.02, 2.6, 3.0, z0, z1, [0.2, 0.55, 0.35], collide=False)
    box(s, "WallBandEast", x1 - 0.02, x1, 2.6, 3.0, z0, z1, [0.2, 0.55, 0.35], collide=False)

    # ---- the lights: tube runs over every aisle and seven lamps (with the sun, the eight drawn)
    for ax in (-19.0, -12.75, -8.25, -3.0, 0.0, 3.0, 8.25, 12.75, 19.0):
        strip(s, "Tubes", ax - 0.12, ax + 0.12, -10.0, 13.0)
    strip(s, "Tubes", -20, 0, 18.4, 18.6)
    strip(s, "Tubes", 4, 20, 18.4, 18.6)
    for lx, lz in ((-12, -6), (12, -6), (-12, 6), (12, 6), (0, 2)):
        point_light(s, "ShopLight", (lx, HIGH - 0.5, lz), (0.95, 0.97, 1.0), 1.25, 16.0)
    point_light(s, "FreshLight", (-10, HIGH - 0.6, 18.5), (0.95, 0.98, 1.0), 1.1, 12.0)
    point_light(s, "StoreLight", (12, HIGH - 0.6, 18.5), (1.0, 0.9, 0.75), 1.0, 12.0)

    # ---- checkouts along the front, the entrance lane left open in the middle
    for cx in (-17.0, -12.0, -7.0, 7.0, 12.0, 17.0):
        model(s, "Checkout", "checkout", cx, 0, -8.5, 0, size=(2.1, 0.9, 0.85), centre=(-0.07, 0.9 / 2, -0.05))
        cash_at(cx + 0.4, 0.87, -8.5)  # on the belt
        cash_at(cx - 0.6, 0, -7.4)  # the cashier's side
    box(s, "EntranceRail", -6.0, -3.2, 0, 1.0, -7.0, -6.9, STEEL)
    box(s, "EntranceRail", 3.2, 6.0, 0, 1.0, -7.0, -6.9, STEEL)
    prop(s, "props/bottles", -17.7, 1.03, -8.5, "Bottles0")
    prop(s, "props/bottles", 12.7, 1.03, -8.5, "Bottles1")
    box(s, "ServiceDesk", -21.8, -19.5, 0, 1.1, -11.8, -9.5, [0.2, 0.55, 0.35], "wood")
    cash_at(-19.7, 1.1, -9.7)  # on the service desk
    cash_at(-19.0, 0, -11.2)

    # ---- aisles: double-faced shelves in rows along z, stocked by the model
    r0, r1 = ROW_Z
    count = int((r1 - r0) / 2.0)
    for i, rx in enumerate(ROWS):
        for k in range(count):
            model(s, "Shelf", "shelf", rx, 0, r0 + 1.0 + 2.0 * k, 90)
        blocker(s, "ShelfRow", rx - 0.46, rx + 0.46, 0, 1.8, r0, r1)
        box(s, "AisleSign", rx - 0.05, rx + 0.05, 3.0, 3.6, (r0 + r1) / 2 - 1.2, (r0 + r1) / 2 + 1.2,
            [[0.85, 0.2, 0.15], [0.95, 0.75, 0.2], [0.2, 0.45, 0.8]][i % 3], collide=False)
        for face in (-1, 1):  # bundles on both faces, at every reachable board
            for k, board in enumerate(SHELF_BOARDS):
                cash_at(rx + face * 0.4, board, r0 + 1.6 + 4.2 * k + (1.5 if face > 0 else 0.0))
        cash_at(rx, 0, r1 + 0.8)  # at the row's end
    # an end-of-aisle offer in the main aisle: a pyramid of crates and a mystery box
    for i, (cx, cy, cz) in enumerate(((-1.0, 0.4, 4.0), (0.0, 0.4, 4.0), (1.0, 0.4, 4.0), (-0.5, 1.2, 4.0),
                                      (0.5, 1.2, 4.0))):
        prop(s, "props/crate", cx, cy, cz, "OfferCrate%d" % i)
    cash_at(1.2, 0.8, 4.0)  # on the pyramid's lower step
    furniture(s, "props/mysterybox", 0, 0, 8.5, "MysteryBox", 180, (1.2, 0.62, 0.54))
    prop(s, "props/bottleStand", -3.6, 0, -5.6, "BottleStand")  # by the entrance
    for c in ((-3.0, 0, -4.5), (3.0, 0, -4.5), (-3.0, 0, 13.0), (3.0, 0, 13.0), (-8.3, 0, 13.8), (8.3, 0, 13.8),
              (-12.8, 0, -5.0), (12.8, 0, -5.0)):
        cash_at(*c)

    # ---- chest freezers along the west wall, glowing blue under their lids
    box(s, "Freezers", -21.4, -20.6, 0, 0.85, -4.0, 12.0, WHITE, "tiles", 1.0)
    glow(s, "FreezerGlass", -21.3, -20.7, 0.85, 0.88, -3.9, 11.9, [0.55, 0.85, 1.0])
    for k in range(4):
        cash_at(-20.75, 0.88, -2.5 + 4.2 * k)  # on the lids
    for i, cz in enumerate((-2.0, 6.0)):
        prop(s, "props/gascan", -19.3, 0.27, cz, "GasCan%d" % i)

    # ---- fresh food: a wall of fridges and a deli counter behind the cross aisle
    for k in range(12):
        model(s, "Fridge", "fridge", -20.8 + k * 0.76, 0, 21.55, 180)
    blocker(s, "FridgeRow", -21.2, -11.8, 0, 1.8, 21.1, 22.0)
    box(s, "DeliCounter", -9.5, -1.5, 0, 0.95, 17.2, 18.1, [0.9, 0.9, 0.88], "tiles", 1.0)
    box(s, "DeliGlass", -9.4, -1.6, 0.95, 1.35, 17.2, 17.3, [0.7, 0.9, 1.0, 0.35], collide=False)
    box(s, "DeliBack", -9.5, -1.5, 0, 1.0, 21.3, 22.0, [0.75, 0.75, 0.78], "noise")
    box(s, "DeliEnd", -1.7, -1.5, 0, 0.95, 18.1, 21.3, [0.9, 0.9, 0.88], "tiles")  # the way in is from the west
    sign(s, "DeliSign", "FRESH", (-5.5, 3.6, 21.9), [0.3, 0.85, 0.4, 1], 0.1)
    for c in ((-8.5, 0.95, 17.6), (-5.5, 0.95, 17.6), (-2.5, 0.95, 17.6), (-5.5, 0, 20.0), (-3.0, 0, 20.5),
              (-16.0, 0, 20.6), (-19.5, 0, 20.6), (-13.0, 0, 20.6), (-14.5, 0, 16.5)):
        cash_at(*c)

    # ---- the storeroom: walls with a doorway from the shop, racks, pallets, barrels, the office corner
    wx0, wx1, wz0, wz1 = STORE
    wall(s, "StoreWallSouth", "x", wz0, wx0, wx1, 0, [(6.0, 1.0, "room", 1)], SHOP_WALL, None)
    box(s, "StoreWallHigh", wx0, wx1, STOREY, HIGH, wz0 - 0.1, wz0 + 0.1, SHOP_WALL)
    box(s, "StoreWallWest", wx0 - 0.1, wx0 + 0.1, 0, HIGH, wz0, wz1, SHOP_WALL)
    sign(s, "StaffSign", "STAFF ONLY", (6.0, 2.7, wz0 - 0.15), [0.95, 0.3, 0.25, 1], 0.05)
    for k in range(3):  # racks along the east wall
        model(s, "Rack", "shelf", 21.4, 0, wz0 + 2.0 + 2.0 * k, 90)
    blocker(s, "RackRow", 20.94, 21.86, 0, 1.8, wz0 + 1.0, wz1)
    for k, board in enumerate(SHELF_BOARDS):
        cash_at(21.04, board, 16.5 + 2.3 * k)
    for i, (px, pz) in enumerate(((9.0, 18.0), (9.0, 20.5))):  # pallets of crates
        box(s, "Pallet", px - 0.8, px + 0.8, 0, 0.15, pz - 0.6, pz + 0.6, [0.7, 0.55, 0.35], "wood")
        prop(s, "props/crate", px - 0.4, 0.55, pz, "StoreCrate%d" % (2 * i))
        prop(s, "props/crate", px + 0.4, 0.55, pz, "StoreCrate%d" % (2 * i + 1))
        cash_at(px, 0, pz + 0.9)
    for i, (bx, bz) in enumerate(((18.8, 16.3), (19.6, 16.3), (19.2, 17.0))):
        prop(s, "props/barrel", bx, 0.45, bz, "StoreBarrel%d" % i)
    cash_at(17.6, 0, 16.5)  # beside the barrels
    # the office corner: a desk with a chair, a chest of drawers, a mystery box on the floor
    table(s, 4.0, 0, 20.8, 1.6, 0.8, name="OfficeDesk")
    chair(s, 4.0, 0, 20.0, 0, name="OfficeChair")
    furniture(s, "props/commode", 2.6, 0, 17.2, "OfficeCommode", 90, (0.9, 0.85, 0.48))
    cash_at(2.6, 0.38, 17.2)  # in the commode's middle drawer
    furniture(s, "props/cabinet", 2.45, 0, 19.0, "OfficeCabinet", 90, (0.82, 0.9, 0.55))
    cash_at(2.45, 0.1, 19.0)  # behind the cabinet's doors
    prop(s, "props/knifeStand", 14.5, 0, 20.5, "KnifeStand")
    cash_at(4.5, 0.76, 20.6)  # on the desk
    cash_at(3.0, 0, 18.8)
    cash_at(13.0, 0, 16.0)
    cash_at(15.0, 0, 21.2)  # by the dock door
    cash_at(12.0, 0, 19.5)
    cash_at(6.5, 0, 16.2)

    # ---- the loading yard behind the shop: dumpsters, pallets, the exit
    for dx in (-16.0, -12.0):
        box(s, "Dumpster", dx - 1.0, dx + 1.0, 0, 1.2, 29.5, 31.2, [0.2, 0.45, 0.3], "noise", 0.5)
        cash_at(dx, 1.2, 29.9)  # on the lid
    for px in (-4.0, -2.4):
        box(s, "YardPallet", px - 0.7, px + 0.7, 0, 0.6, 24.0, 25.2, [0.7, 0.55, 0.35], "wood")
    prop(s, "props/barrel", 24.0, 0.45, 29.0, "YardBarrel0")
    prop(s, "props/barrel", 24.8, 0.45, 29.6, "YardBarrel1")
    prop(s, "props/gascan", 23.5, 0.27, 30.5, "YardGasCan")
    for c in ((-3.2, 0.6, 24.6), (-22, 0, 30), (-26, 0, 24), (0, 0, 30), (8, 0, 26), (26, 0, 24), (27, 0, 31)):
        cash_at(*c)
    box(s, "YardLine", 13.0, 17.0, 0.0, 0.012, 25.6, 25.8, [0.95, 0.85, 0.3], collide=False)
    return s


NAME = "super"


def build():
    s = supermarket()
    rig(s, start=(0, 0.1, -30.0), exit_at=(15.0, 0, 28.5), cash=CASH)
    # a bright afternoon in the showroom's light, the sun turned onto the shop front
    look = showroom_look(s, sun_rotation=[52, 25, 0], fog_start=40, fog_end=130)
    enemies(s,
            zombies=[(-8.3, 0, 2.0, 180, 1), (8.3, 0, 6.0, 200, 2), (-12, 0, -22, 20), (12, 0, -26, 340),
                     (-13, 0, 18.8, 90)],
            robots=[(14.0, 0, 18.5, 270, 0), (-20, 0, 27, 90), (20, 0, 26, 270)],
            routes=[[(14.0, 0, 18.5), (20, 0, 26), (-20, 0, 27)], [(-8.3, 0, 2.0), (-12, 0, -22)],
                    [(8.3, 0, 6.0), (12, 0, -26)]],
            vornas=[(0, 0, 10.5, 180), (-12.75, 0, 6.0, 180), (12.75, 0, 0.0, 180), (-5.5, 0, 20.0, 180),
                    (11.0, 0, 17.0, 200)],
            spawners=[(-25, 0, -31, 45), (25, 0, -31, 315), (0, 0, 29, 180)], counts=[4, 4, 3], delays=[3, 4, 5])
    # the kid hides among the parked cars, down an aisle, behind the deli or in the storeroom; tarvik in
    # the car park or the aisles
    friends(s, kids=[(-12, 0, -20, 0), (-8.3, 0, 4.0, 180), (-5.5, 0, 20.0, 180), (12.5, 0, 18.5, 270)],
            tarviks=[(12, 0, -24, 340), (-12.75, 0, 8.0, 180), (12.75, 0, 2.0, 180)], info_at=(0, 0, -27.5),
            escape_at=(4.0, 0, -30.0))
    # the page lies in the storeroom, by the freezers or at the far end of the car park
    page(s, [(14.1, 0, 17.1), (-19.0, 0, -9.9), (24.9, 0, -30.9)])
    shut_in(s)
    return {
        "comment": "The supermarket (SUPERMARKET): aisles of shelves under fluorescent light, checkouts, freezers, "
                   "fridges and a deli, a storeroom with an office, a loading yard behind and a car park in front. "
                   "Written by scripts/gen-maps.py; change the map in scripts/maps/super.py.",
        "settings": {
            "render": look,
            "navigation": {"agentRadius": 0.35, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.15},
        },
        "objects": s.objects,
    }
