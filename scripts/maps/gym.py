"""The club (CLUB): a night club on a city street at night, with a dance floor under strobe lights, a
long bar, a stage with a DJ booth, booths along the wall, and back rooms behind the stage (a
storeroom, the green room, the manager's office and the restrooms) opening on an alley."""

from maps.kit import *  # noqa: F401,F403

# Plan (x to the right, z forward; the player starts on the street at z = -25 looking at the club):
#
#   z 28  +--------------------- alley (exit) -------------------------+
#   z 24  +------+--back door--+----------+----------+----------+------+
#         |      | storeroom   | green    | office   | restrooms|      |
#   z 16  |      +---door------+---door---+---door---+---door---+      |
#         |      |            back corridor                     |      |
#   z 14  |      +--door--+------- stage, DJ booth ----+--door--+      |
#         |      | bar    |       dance floor             booths |      |
#   z -8  |      +-------------------[ doorway ]---------------+      |
#         |      | cloakroom       lobby          ticket booth   |      |
#   z -14 +------+-------------------[ doors ]-------------------+------+
#         |   pavement, the street with parked cars, the far pavement   |
#   z -30 +-------------------------------------------------------------+
#        x -26  -20                     0                      20    26

SITE = (-26.0, 26.0, -30.0, 28.0)
CLUB = (-20.0, 20.0, -14.0, 24.0)
HIGH = 6.0  # the hall's walls
LOBBY_Z = -8.0
BACK_Z = 14.0  # the hall's back wall; the corridor and the back rooms behind it
ROOMS_Z = 16.2
STAGE = (-8.0, 8.0, 10.0, BACK_Z)
STAGE_TOP = 0.8
FLOOR = (-6.15, 6.15, -2.1, 6.1)  # the dance floor: three by two tiles of the model

NIGHT = [0.1, 0.08, 0.14]
BLACK_WALL = [0.16, 0.14, 0.2]
PLUM = [0.35, 0.2, 0.4]
PINK = [1.0, 0.25, 0.75]
CYAN = [0.2, 0.9, 1.0]
VIOLET = [0.6, 0.35, 1.0]
AMBER = [1.0, 0.7, 0.3]
PAVING = [0.5, 0.5, 0.54]
ROAD = [0.25, 0.25, 0.28]

CASH = []


def cash_at(x, y, z):
    CASH.append((x, y, z))


def broken_tv(s, at, remote_at):
    """The green room's broken television facing +z from the wall at `at`, and its remote control on a
    table at `remote_at`. Used, the remote switches the set on: one of three pictures (`textures`)
    comes up with the picture glitching over the player's view and a crackle (`Glitch`, on the camera's
    glitch pass), and three seconds later the set dies (`delay`); used again, it only lights the
    standby light, and the next use tries the set again."""
    x, y, z = at
    box(s, "TvStand", x - 0.7, x + 0.7, y, y + 0.5, z - 0.2, z + 0.2, [0.2, 0.16, 0.22], "wood")
    box(s, "Tv", x - 0.62, x + 0.62, y + 0.5, y + 1.25, z - 0.12, z + 0.04, [0.06, 0.06, 0.07], collide=False)
    s.add({"id": "tvSound", "name": "TvSound", "transform": {"position": r3((x, y + 0.9, z))},
           "components": [{"type": "AudioSource", "clip": "clip:static_crackle", "loop": True, "playOnEnable": True,
                           "volume": 0, "spatialBlend": 1, "minDistance": 1, "maxDistance": 25}]})
    rx, ry, rz = remote_at
    s.add({"id": "tvRemote", "name": "LogHouse_RemoteControl", "tag": "Usable",
           "transform": {"position": r3((rx, ry, rz))},
           "components": [{"type": "BoxCollider", "size": [0.1, 0.05, 0.2], "center": [0, 0.025, 0]},
                          {"type": "opencommode", "pickupSound": "clip:click_ui"}]})
    # The remote's first child is the set switched on, its second the standby light (both at the set,
    # placed from the remote), its third the remote itself.
    s.add({"id": "tvOn", "name": "TvOn", "parent": "tvRemote", "active": False,
           "transform": {"position": r3((x - rx, y - ry, z - rz))},
           "components": [{"type": "Glitch", "glitchobject": "#player/CameraParent/Main Camera",
                           "glitchsound": "#tvSound"}, {"type": "delay"}]})
    s.add({"id": "tvStandby", "name": "TvStandby", "parent": "tvRemote",
           "transform": {"position": r3((x - rx + 0.5, y - ry + 0.56, z - rz + 0.045))}})
    s.add({"id": "tvRemoteBody", "name": "TvRemoteBody", "parent": "tvRemote",
           "transform": {"position": [0, 0.015, 0], "rotation": [0, 20, 0], "scale": [0.06, 0.03, 0.17]},
           "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [material([0.1, 0.1, 0.12])]}]})
    s.add({"id": "tvScreen", "name": "TvScreen", "parent": "tvOn",
           "transform": {"position": [0, 0.875, 0.045], "scale": [1.1, 0.65, 0.01]},
           "components": [{"type": "MeshRenderer", "mesh": "cube",
                           "materials": [material([0.85, 0.9, 1.0], "noise", 2.0, glow=True)]},
                          {"type": "textures", "texture1": "tex:noise", "texture2": "tex:checker",
                           "texture3": "tex:tiles"}]})
    s.add({"id": "tvLed", "name": "TvLed", "parent": "tvStandby", "transform": {"scale": [0.03, 0.03, 0.01]},
           "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [material([1.0, 0.1, 0.1], glow=True)]}]})


def club():
    s = Scene()
    sx0, sx1, sz0, sz1 = SITE
    x0, x1, z0, z1 = CLUB

    # ---- the street: pavements, the road, parked cars, lamps, the houses across the street
    slab(s, "Ground", SITE, [CLUB], -1.0, 0.0, ROAD, "noise", 0.4)
    box(s, "ClubFloor", x0, x1, -0.3, 0.0, z0, z1, [0.22, 0.2, 0.26], "tiles", 0.6)
    box(s, "Pavement", sx0, sx1, 0.0, 0.12, -17.0, z0, PAVING, "tiles", 0.5)
    box(s, "FarPavement", sx0, sx1, 0.0, 0.12, sz0, -27.0, PAVING, "tiles", 0.5)
    for i in range(9):
        lx = -22 + i * 5.5
        box(s, "LaneMark", lx - 1.2, lx + 1.2, 0.0, 0.012, -22.1, -21.9, WHITE, collide=False)
    for name, a, b, c, d in (("SiteWallWest", sx0 - 0.3, sx0, sz0, sz1), ("SiteWallEast", sx1, sx1 + 0.3, sz0, sz1),
                             ("SiteWallNorth", sx0, sx1, sz1, sz1 + 0.3)):
        box(s, name, a, b, 0, 3.0, c, d, [0.4, 0.32, 0.3], "brick", 0.6)
    # the houses across the street, their windows lit
    box(s, "Facades", sx0, sx1, 0, 9.0, sz0 - 1.5, sz0, [0.45, 0.36, 0.34], "brick", 0.4)
    for i in range(10):
        wx = -23 + i * 5.1
        for wy in (3.4, 6.6):
            colour = AMBER if (i + int(wy)) % 3 else [0.5, 0.6, 0.9]
            glow(s, "LitWindow", wx - 0.7, wx + 0.7, wy, wy + 1.3, sz0 + 0.01, sz0 + 0.03, colour)
    for cx, col in ((-17, [0.5, 0.1, 0.15]), (-9, [0.12, 0.12, 0.14]), (7, [0.75, 0.75, 0.78]),
                    (15, [0.1, 0.25, 0.45])):
        car(s, cx, -18.9, col, along="x")
        cash_at(cx, 0.12, -16.7)  # on the kerb beside it
    cash_at(-20.0, 0, -19.0)  # in the gutter behind the last car
    cash_at(18.0, 0, -20.3)
    point_light(s, "SignLight", (0, 3.6, -16.0), PINK, 1.3, 12.0)
    for lx in (-18, 0, 18):
        model(s, "StreetLamp", "lamp", lx, 0.12, -16.2, 180, size=(0.3, 4.0, 0.3))
        glow(s, "LampGlow", lx - 0.12, lx + 0.12, 3.9, 3.96, -17.3, -16.95, [1.0, 0.85, 0.6])
    # the queue: rope posts along the pavement by the door, bins, the side fences
    for k in range(6):
        px = 3.0 + k * 1.4
        solid(s, "RopePost", (px, 0.62, -15.2), (0.12, 0.5, 0.12), [0.85, 0.7, 0.3], mesh="cylinder")
        if k < 5:
            box(s, "Rope", px, px + 1.4, 0.9, 0.95, -15.23, -15.17, [0.7, 0.1, 0.2], collide=False)
    for bx in (-12.0, -11.2):
        solid(s, "Bin", (bx, 0.57, -14.5), (0.6, 0.45, 0.6), [0.2, 0.3, 0.25], "noise", mesh="cylinder")
    for fx0, fx1 in ((sx0, x0), (x1, sx1)):
        box(s, "SideFence", fx0, fx1, 0, 2.6, z0 - 0.1, z0, [0.3, 0.3, 0.34], "checker", 2.0)
    for c in ((-22, 0.12, -15.5), (22, 0.12, -15.5), (-24, 0, -24.5), (24, 0, -24.5), (0, 0.12, -28.5),
              (-6, 0.12, -28.5), (6, 0.12, -28.5), (-19, 0.12, -28.5), (19, 0.12, -28.5), (11.5, 0.12, -14.6),
              (-11.6, 0.12, -15.3), (-3, 0, -20.2), (12, 0, -24.0)):
        cash_at(*c)

    # ---- the club's shell: a black front with the door and the neon sign, dark walls, a ceiling
    wall_tex = "noise"
    box(s, "FrontWall", x0, -1.6, 0, HIGH, z0, z0 + 0.3, BLACK_WALL, wall_tex, 0.3)
    box(s, "FrontWall", 1.6, x1, 0, HIGH, z0, z0 + 0.3, BLACK_WALL, wall_tex, 0.3)
    box(s, "FrontOverDoor", -1.6, 1.6, 2.7, HIGH, z0, z0 + 0.3, BLACK_WALL, wall_tex, 0.3)
    box(s, "Awning", -3.0, 3.0, 2.8, 2.95, z0 - 2.2, z0, [0.35, 0.05, 0.2], "fabric", 1.0, collide=False)
    glow(s, "AwningNeon", -3.0, 3.0, 2.75, 2.8, z0 - 2.22, z0 - 2.18, PINK)
    sign(s, "ClubSign", "CLUB", (0, 4.3, z0 - 0.05), PINK, 0.2)
    glow(s, "SignFrame", -3.6, 3.6, 3.45, 3.52, z0 - 0.04, z0, CYAN)
    glow(s, "SignFrame", -3.6, 3.6, 5.1, 5.17, z0 - 0.04, z0, CYAN)
    box(s, "WallWest", x0 - 0.3, x0, 0, HIGH, z0, z1, BLACK_WALL, wall_tex, 0.3)
    box(s, "WallEast", x1, x1 + 0.3, 0, HIGH, z0, z1, BLACK_WALL, wall_tex, 0.3)
    box(s, "Ceiling", x0, x1, HIGH, HIGH + 0.2, z0, BACK_Z, [0.08, 0.07, 0.1], collide=False)
    box(s, "CeilingBack", x0, x1, STOREY, STOREY + 0.15, BACK_Z, z1, [0.3, 0.28, 0.3], collide=False)
    box(s, "WallBackHigh", x0, x1, STOREY, HIGH, BACK_Z - 0.1, BACK_Z + 0.1, BLACK_WALL, wall_tex, 0.3)

    # ---- the lobby: a cloakroom counter, a ticket booth, the doorway into the hall
    wall(s, "LobbyWall", "x", LOBBY_Z, x0, x1, 0, [(0, 4.0, "door")], BLACK_WALL, wall_tex)
    box(s, "LobbyWallHigh", x0, x1, STOREY, HIGH, LOBBY_Z - 0.1, LOBBY_Z + 0.1, BLACK_WALL, wall_tex, 0.3)
    box(s, "Cloakroom", -14.0, -7.0, 0, 1.05, -10.6, -10.0, [0.3, 0.15, 0.25], "wood")
    for k in range(8):
        box(s, "Coat", -13.6 + k * 0.8, -13.2 + k * 0.8, 0.9, 1.9, -12.9, -12.5,
            [[0.2, 0.2, 0.3], [0.5, 0.1, 0.1], [0.15, 0.3, 0.2]][k % 3], "fabric", collide=False)
    box(s, "CoatRail", -14.0, -7.0, 1.9, 1.95, -12.75, -12.65, [0.7, 0.7, 0.7], collide=False)
    box(s, "TicketBooth", 8.0, 11.0, 0, 1.1, -11.5, -9.5, [0.35, 0.05, 0.25], "wood")
    box(s, "TicketGlass", 8.0, 11.0, 1.1, 2.4, -9.55, -9.5, [0.6, 0.8, 1.0, 0.3], collide=False)
    glow(s, "LobbyNeon", x0 + 0.01, x0 + 0.05, 2.6, 2.7, z0 + 0.3, LOBBY_Z, VIOLET)
    glow(s, "LobbyNeon", x1 - 0.05, x1 - 0.01, 2.6, 2.7, z0 + 0.3, LOBBY_Z, VIOLET)
    for c in ((-12.0, 1.05, -10.3), (-9.0, 1.05, -10.3), (-13.0, 0, -12.0), (-8.0, 0, -12.0), (9.5, 1.1, -9.8),
              (9.5, 0, -12.5), (16.0, 0, -11.0), (-17.0, 0, -9.5), (2.5, 0, -9.0), (-18.5, 0, -12.5), (18.5, 0, -12.5), (5.0, 0, -10.0),
              (-4.0, 0, -12.8), (4.0, 0, -12.8)):
        cash_at(*c)

    # ---- the dance floor: lit tiles, a mirror ball, strobes
    fx0, fx1, fz0, fz1 = FLOOR
    for i in range(3):
        for k in range(2):
            model(s, "DanceFloor", "dancefloor", fx0 + 2.05 + 4.1 * i, 0, fz0 + 2.05 + 4.1 * k, 0, size=(4.1, 0.1, 4.1))
    solid(s, "MirrorBall", (0, HIGH - 1.2, 2.0), (0.8, 0.8, 0.8), [0.85, 0.85, 0.9], "checker", 3.0, mesh="sphere",
          collide=False)
    box(s, "MirrorBallWire", -0.01, 0.01, HIGH - 0.8, HIGH, 1.99, 2.01, [0.3, 0.3, 0.3], collide=False)
    point_light(s, "StrobePink", (-3.5, HIGH - 0.6, 0.0), PINK, 2.2, 13.0, flick=0.12)
    point_light(s, "StrobeCyan", (3.5, HIGH - 0.6, 4.0), CYAN, 2.2, 13.0, flick=0.19)
    point_light(s, "StrobeWhite", (0, HIGH - 0.4, 2.0), (0.9, 0.85, 1.0), 1.6, 12.0, flick=0.31)
    for i in range(3):
        for k in range(2):
            cx, cz = fx0 + 2.05 + 4.1 * i, fz0 + 2.05 + 4.1 * k
            for dx, dz in ((-1.0, -1.0), (1.0, 1.0)):
                cash_at(cx + dx, 0.1, cz + dz)
    for c in ((-7.5, 0, -5.0), (7.5, 0, -5.0), (0, 0, -6.0), (-8.0, 0, 8.0), (8.0, 0, 8.0), (-11.0, 0, -6.0),
              (-11.0, 0, 6.0), (11.0, 0, -6.0), (11.0, 0, 6.5), (-9.0, 0, 11.0), (9.0, 0, 11.0)):
        cash_at(*c)

    # ---- the bar along the west wall: three counters in a row, stools, bottles, a neon sign
    for k in range(3):
        model(s, "Bar", "bar", -16.0, 0, -3.0 + 3.1 * k, 90)
    blocker(s, "BarCounter", -16.33, -15.57, 0, 1.11, -4.55, 4.75)
    blocker(s, "BarBack", -17.4, -17.15, 0, 2.1, -4.55, 4.75)
    box(s, "BarBackWall", x0, -17.4, 0, 2.1, -4.55, 4.75, [0.2, 0.12, 0.16], "wood")
    for k in range(6):
        solid(s, "Stool", (-14.9, 0.37, -3.6 + k * 1.5), (0.4, 0.37, 0.4), [0.8, 0.15, 0.3], "fabric",
              mesh="cylinder", collide=False)
    for k in range(3):
        prop(s, "props/bottles", -16.0, 1.27, -3.4 + k * 3.0, "BarBottles%d" % k)
    sign(s, "BarSign", "BAR", (-19.95, 3.6, 1.1), CYAN, 0.14, yaw=-90)
    glow(s, "BarNeon", -15.58, -15.54, 0.95, 1.0, -4.5, 4.7, CYAN)
    point_light(s, "BarLight", (-15.5, 3.4, 1.0), AMBER, 1.5, 11.0)
    prop(s, "props/bottleStand", -13.5, 0, 7.2, "BottleStand")  # past the end of the bar
    for k in range(7):
        cash_at(-16.0 + 0.15, 1.11, -4.0 + k * 1.3)  # along the counter
    for c in ((-16.7, 0, -5.1), (-16.7, 0, 5.3), (-14.0, 0, 8.5), (-14.0, 0, -6.5), (-17.0, 0, 8.5),
              (-18.8, 0, 10.0), (-12.0, 0, 2.0)):
        cash_at(*c)

    # ---- the stage with a DJ booth, speakers, a lighting truss; steps up at both front corners
    sx_0, sx_1, sz_0, sz_1 = STAGE
    box(s, "Stage", sx_0, sx_1, 0, STAGE_TOP, sz_0, sz_1, [0.12, 0.1, 0.12], "wood", 0.8)
    glow(s, "StageEdge", sx_0, sx_1, STAGE_TOP - 0.06, STAGE_TOP - 0.02, sz_0 - 0.03, sz_0, PINK)
    for side in (-1, 1):
        a = side * 7.3
        stairs(s, "StageStep", a - 0.6, a + 0.6, sz_0 - 4 * STEP_RUN, 0.0, 4, 1)
        box(s, "Speaker", side * 6.6 - 0.6, side * 6.6 + 0.6, STAGE_TOP, STAGE_TOP + 2.0, sz_1 - 1.6, sz_1 - 0.4,
            [0.06, 0.06, 0.07], "noise", 1.0)
        solid(s, "SpeakerCone", (side * 6.6, STAGE_TOP + 1.3, sz_1 - 1.62), (0.7, 0.02, 0.7), [0.2, 0.2, 0.22],
              mesh="cylinder", rotation=(90, 0, 0), collide=False)
    box(s, "DjBooth", -1.4, 1.4, STAGE_TOP, STAGE_TOP + 1.05, 11.4, 12.2, [0.1, 0.1, 0.12], "checker", 2.0)
    glow(s, "DjNeon", -1.4, 1.4, STAGE_TOP + 0.5, STAGE_TOP + 0.56, 11.37, 11.4, VIOLET)
    box(s, "Truss", sx_0, sx_1, HIGH - 1.4, HIGH - 1.25, 10.4, 10.55, [0.6, 0.6, 0.62], "checker", 4.0,
        collide=False)
    for k in range(6):
        glow(s, "TrussCan", -6.25 + k * 2.5 - 0.15, -6.25 + k * 2.5 + 0.15, HIGH - 1.65, HIGH - 1.4, 10.35, 10.6,
             [PINK, CYAN, VIOLET][k % 3])
    point_light(s, "StageLight", (0, 4.0, 11.0), (0.9, 0.3, 1.0), 1.6, 12.0)
    prop(s, "props/knifeStand", 3.2, STAGE_TOP, 13.2, "KnifeStand")  # beside the DJ booth
    sign(s, "StageSign", "LIVE TONIGHT", (0, 4.2, BACK_Z - 0.12), VIOLET, 0.12)
    for c in ((-4.0, STAGE_TOP, 12.0), (4.0, STAGE_TOP, 12.0), (0, STAGE_TOP + 1.05, 11.8), (-2.5, STAGE_TOP, 10.6),
              (2.5, STAGE_TOP, 10.6), (-5.0, STAGE_TOP, 13.3), (5.0, STAGE_TOP, 13.3), (-6.6, STAGE_TOP, 11.2),
              (6.6, STAGE_TOP, 11.2), (0, STAGE_TOP, 13.4)):
        cash_at(*c)

    # ---- booths along the east wall: sofas round low tables, a VIP sign
    for k, bz in enumerate((-5.0, -0.6, 3.8, 8.2)):
        model(s, "BoothSofa", "sofa", 19.0, 0, bz, -90, size=(2.1, 0.84, 0.87))
        model(s, "BoothTable", "table", 17.3, 0, bz, 90, size=(1.4, 0.75, 0.8))
        glow(s, "BoothNeon", x1 - 0.04, x1 - 0.01, 1.6, 1.66, bz - 1.5, bz + 1.5, [PINK, CYAN][k % 2])
        cash_at(17.3, 0.75, bz)  # on the table
        cash_at(18.8, 0.45, bz + 0.6)  # on the sofa
    sign(s, "VipSign", "VIP", (19.95, 3.4, 1.6), PINK, 0.16, yaw=90)
    for c in ((15.5, 0, -6.5), (15.5, 0, 10.0), (12.0, 0, 1.5)):
        cash_at(*c)
    # neon along the hall's walls over the booths and the bar
    glow(s, "HallNeon", x0 + 0.01, x0 + 0.05, 4.2, 4.3, LOBBY_Z, BACK_Z, PINK)
    glow(s, "HallNeon", x1 - 0.05, x1 - 0.01, 4.2, 4.3, LOBBY_Z, BACK_Z, CYAN)

    # ---- behind the stage: the corridor and the back rooms
    wall(s, "BackWall", "x", BACK_Z, x0, x1, 0, [(-14.0, 1.4, "door"), (14.0, 1.4, "door")], BLACK_WALL, wall_tex)
    wall(s, "RoomsWall", "x", ROOMS_Z, x0, x1, 0,
         [(-14.0, 1.2, "room", 1), (-2.0, 1.2, "room", 1), (8.0, 1.2, "room", 1), (16.0, 1.2, "room", 1)], PLUM, None)
    wall(s, "RearWall", "x", z1, x0, x1, 0, [(-14.0, 1.4, "door")], BLACK_WALL, wall_tex)
    box(s, "RearWallHigh", x0, x1, STOREY, HIGH - 1.0, z1 - 0.1, z1 + 0.1, BLACK_WALL, wall_tex, 0.3)
    for rx in (-8.0, 4.0, 12.0):
        wall(s, "RoomWall", "z", rx, ROOMS_Z, z1, 0, [], PLUM, None)
    open_door(s, "BackDoor", "x", z1, -14.0, 1.4, 0, 1)
    sign(s, "BackSign", "STAFF", (-14.0, 2.5, BACK_Z - 0.12), [0.95, 0.3, 0.3, 1], 0.05)
    glow(s, "CorridorTube", -18, 18, STOREY - 0.08, STOREY - 0.03, 15.0, 15.2, [0.8, 0.9, 1.0])
    point_light(s, "BackLight", (0, STOREY - 0.4, 19.5), (0.85, 0.9, 1.0), 1.3, 16.0)
    for c in ((-18.5, 0, 15.1), (-8.0, 0, 15.1), (-4.0, 0, 15.1), (0.0, 0, 15.1), (4.0, 0, 15.1), (10.0, 0, 15.1),
              (14.0, 0, 15.1), (18.5, 0, 15.1)):
        cash_at(*c)

    # the storeroom: crates and barrels, racks of drink, the back door to the alley
    for k in range(2):
        model(s, "DrinkRack", "shelf", -19.5, 0, 18.0 + 2.0 * k + 0.2, 90)
    blocker(s, "DrinkRackRow", -19.96, -19.04, 0, 1.8, 17.2, 21.2)
    for i, (cx, cy, cz) in enumerate(((-11.0, 0.4, 17.2), (-10.2, 0.4, 17.2), (-10.6, 1.2, 17.2), (-9.2, 0.4, 22.8))):
        prop(s, "props/crate", cx, cy, cz, "StoreCrate%d" % i)
    for i, (bx, bz) in enumerate(((-17.0, 23.2), (-16.3, 23.2))):
        prop(s, "props/barrel", bx, 0.45, bz, "StoreBarrel%d" % i)
    prop(s, "props/gascan", -11.5, 0.27, 23.4, "StoreGasCan")
    for k, board in enumerate((0.115, 0.515, 0.915)):
        cash_at(-19.1, board, 17.8 + 1.5 * k)
    for c in ((-9.95, 0.8, 17.2), (-12.5, 0, 20.0), (-9.0, 0, 19.5), (-17.5, 0, 21.8), (-13.0, 0, 23.2),
              (-15.5, 0, 17.0)):
        cash_at(*c)

    # the green room: sofas, a low table, a wardrobe, a chest of drawers, a mystery box
    model(s, "GreenSofa", "sofa", -2.0, 0, 23.2, 180, size=(2.1, 0.84, 0.87))
    model(s, "GreenTable", "table", -2.0, 0, 21.4, 0, size=(1.4, 0.75, 0.8))
    furniture(s, "props/wardrobe", -7.35, 0, 19.0, "GreenWardrobe", 90, (1.1, 2.0, 0.65))
    furniture(s, "props/commode", 3.4, 0, 21.5, "GreenCommode", -90, (0.9, 0.85, 0.48))
    furniture(s, "props/mysterybox", 1.5, 0, 18.0, "MysteryBox", 180, (1.2, 0.62, 0.54))
    cash_at(-7.35, 0.05, 19.0)  # in the wardrobe
    broken_tv(s, (-5.0, 0, 16.5), (-2.5, 0.75, 21.15))
    cash_at(3.4, 0.62, 21.5)  # in the commode's top drawer
    for c in ((-1.45, 0.75, 21.65), (-2.6, 0.45, 23.2), (-6.0, 0, 23.3),
              (2.5, 0, 23.3), (-4.0, 0, 17.2)):
        cash_at(*c)

    # the office: a desk and chair, a cabinet, a bookshelf, the safe
    table(s, 8.0, 0, 22.6, 1.6, 0.8, name="OfficeDesk")
    chair(s, 8.0, 0, 21.8, 0, name="OfficeChair")
    furniture(s, "props/cabinet", 11.55, 0, 18.5, "OfficeCabinet", -90, (0.82, 0.9, 0.55))
    cash_at(11.55, 0.1, 18.5)  # behind the cabinet's doors
    box(s, "Safe", 4.3, 5.1, 0, 0.9, 22.9, 23.7, [0.3, 0.32, 0.35], "noise", 1.0)
    for c in ((8.5, 0.76, 22.4), (4.7, 0.9, 23.1), (5.0, 0, 17.2), (11.0, 0, 23.2),
              (7.0, 0, 19.0)):
        cash_at(*c)

    # the restrooms: stalls along the back, basins
    for k in range(3):
        sxk = 13.0 + k * 2.2
        box(s, "StallWall", sxk - 0.05, sxk + 0.05, 0, 2.0, 21.6, z1, [0.6, 0.55, 0.65], "tiles", 1.0)
        solid(s, "Toilet", (sxk + 1.1, 0.22, 23.4), (0.45, 0.22, 0.6), WHITE, "tiles", mesh="cylinder")
    box(s, "StallWallEnd", 19.6, 19.7, 0, 2.0, 21.6, z1, [0.6, 0.55, 0.65], "tiles", 1.0)
    box(s, "Basins", 12.2, 12.8, 0, 0.85, 17.0, 20.0, WHITE, "tiles", 1.0)
    for c in ((12.5, 0.85, 18.5), (14.1, 0, 22.6), (16.3, 0, 22.6), (18.5, 0, 22.6), (17.0, 0, 18.5),
              (14.5, 0, 17.3)):
        cash_at(*c)

    # ---- the alley behind the club: dumpsters, a puddle of light, the exit
    for dx in (6.0, 9.0):
        box(s, "Dumpster", dx - 1.0, dx + 1.0, 0, 1.2, 26.2, 27.8, [0.15, 0.3, 0.25], "noise", 0.5)
        cash_at(dx, 1.2, 26.6)
    glow(s, "AlleyLamp", -14.4, -13.6, 2.9, 3.0, z1 + 0.2, z1 + 0.5, AMBER)
    for c in ((-22.0, 0, 26.0), (-4.0, 0, 26.5), (2.0, 0, 26.0), (14.0, 0, 26.5), (22.0, 0, 26.0),
              (23.5, 0, 18.0), (-23.5, 0, 18.0), (-23.5, 0, 0.0), (23.5, 0, 0.0), (-23.5, 0, -8.0), (23.5, 0, -8.0),
              (-23.5, 0, 8.0), (23.5, 0, 8.0), (-23.5, 0, 12.5), (23.5, 0, 12.5), (-24.5, 0, 22.5), (24.5, 0, 22.5),
              (-18.0, 0, 26.5), (18.0, 0, 26.5)):  # round the alley and down the sides of the club
        cash_at(*c)
    return s


NAME = "gym"


def build():
    s = club()
    rig(s, start=(0, 0.1, -25.0), exit_at=(-10.0, 0, 26.2), cash=CASH)
    # the glitch pass the green room's television switches on over the player's view
    player = next(o for o in s.objects if o["id"] == "player")
    player["overrides"]["CameraParent/Main Camera"] = {
        "components": [{"type": "ImageEffect", "enabled": False, "material": {"shader": "Custom/Glitch"}}]}
    sun = next(o for o in s.objects if o["id"] == "sun")  # the moon: a faint cold light from high up
    sun["transform"]["rotation"] = [60, 150, 0]
    sun["components"][0].update({"color": [0.55, 0.6, 0.95], "intensity": 0.35, "shadows": False})
    enemies(s,
            spawners=[(-23, 0, -24, 45), (23, 0, -24, 315), (0, 0, 26, 180), (22, 0, 12, 270)],
            zombies=[(-3.0, 0.1, 1.0, 30), (3.0, 0.1, 4.0, 200), (-12.0, 0, -3.0, 90, 1), (14.0, 0, 3.0, 270),
                     (0, 0, -11.0, 0), (-20.0, 0.12, -15.6, 90)],
            robots=[(0, 0, 19.5, 180), (-12.0, 0, 20.0, 90), (16.0, 0, 15.1, 270, 0)],
            routes=[[(16.0, 0, 15.1), (-18.5, 0, 15.1)], [(-12.0, 0, -3.0), (14.0, 0, 3.0), (0, 0, -11.0)]],
            vornas=[(0, 0.1, 2.0, 180), (-13.0, 0, 4.0, 90), (12.0, 0, -2.0, 270), (8.0, 0, 19.5, 180),
                    (0, STAGE_TOP, 12.8, 180)],
            counts=[4, 4, 4, 3], delays=[3, 4, 4, 5])
    # the kid hides on the dance floor's edge, in a booth, in the storeroom or the office; tarvik by
    # the bar, the booths or the lobby
    friends(s, kids=[(-12, 0, -1.5, 90), (14, 0, 4.5, 270), (-12.5, 0, 21.5, 90), (8, 0, 21.0, 180)],
            tarviks=[(-13, 0, 5.5, 90), (12, 0, -3.5, 270), (1.5, 0, -11, 0)], info_at=(0, 0, -22.5),
            escape_at=(4.0, 0, -24.0))
    # the page lies on the stage beside the DJ booth, in the street or by the booths
    page(s, [(-2.4, 0.8, 12.9), (19.1, 0, -19.2), (12.1, 0, 5.4)])
    shut_in(s)
    return {
        "comment": "The club (CLUB): a night club on a city street, with a dance floor under strobe lights, a bar, "
                   "a stage, booths and back rooms behind the stage opening on an alley. Written by "
                   "scripts/gen-maps.py; change the map in scripts/maps/gym.py.",
        "settings": {
            "render": {"ambient": [0.26, 0.22, 0.34], "skyTop": [0.02, 0.02, 0.07], "skyHorizon": [0.16, 0.08, 0.22],
                       "fog": {"color": [0.1, 0.06, 0.14], "start": 30, "end": 90},
                       "cull": cull()},
            "navigation": {"agentRadius": 0.35, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.15},
        },
        "objects": s.objects,
    }
