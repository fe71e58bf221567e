"""Recurve bow with an arrow nocked: held in the left hand (the grip is the origin), the right hand
draws the string. The string is two halves that swing and stretch from the limb tips; "Pull"
draws and holds, "Fire" releases, "Reload" nocks the next arrow."""

import math

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (-1.0, 0.2, 0.2), "poses": [("Pull", 1.0), ("Fire", 0.3)]}

TIP = (0.09, 0.58)  # limb tips: (y behind the grip, height above / below it)
BRACE = 0.07  # the string's rest distance behind the grip
DRAW = 0.42  # how far the string comes back at full draw


def string_pose(nock_y):
    """The top half's rotation (degrees about X, from hanging straight down off the tip) and its
    length relative to the rest, for the nock at nock_y; the bottom half mirrors it."""
    dy, dz = nock_y - TIP[0], TIP[1]
    rest = math.hypot(BRACE - TIP[0], dz)
    return math.degrees(math.atan2(dy, dz)), math.hypot(dy, dz) / rest


def build():
    wood = H.M.textured("BowWood", H.T.wood(64, H.M.PALETTE["wood_dark"], seed=91))
    grip = H.M.color("BowGrip", (0.12, 0.1, 0.08), roughness=0.8)
    cord = H.M.color("String", (0.85, 0.82, 0.72), roughness=0.8)
    shaft = H.M.color("Shaft", (0.6, 0.45, 0.28), roughness=0.7)
    tip = H.M.color("Head", H.M.PALETTE["steel"], roughness=0.3, metallic=0.8)
    fletch = H.M.color("Fletching", (0.8, 0.15, 0.1), roughness=0.8)
    w = H.Weapon("bow")

    def body(P):
        P.box((0.03, 0.04, 0.14), at=(0, 0, 0), mat=grip)
        for s in (1, -1):  # each limb: two segments sweeping back to the tip
            mid = (0, 0.0, s * 0.32)
            P.limb((0, 0.0, s * 0.06), mid, 0.014, 0.011, mat=wood, segments=6,
                   scale=(1.6, 0.8))
            P.limb(mid, (0, TIP[0], s * TIP[1]), 0.011, 0.006, mat=wood, segments=6,
                   scale=(1.6, 0.8))

    def half(P, s):
        length = math.hypot(BRACE - TIP[0], TIP[1])
        P.limb((0, 0, 0), (0, 0, -s * length), 0.0018, mat=cord, segments=4)

    def arrow(P):
        P.limb((0, 0, 0), (0, -0.7, 0), 0.004, mat=shaft, segments=6)
        P.cylinder(0.008, 0.04, at=(0, -0.72, 0), rot=(90, 0, 0), mat=tip, segments=6,
                   radius2=0.0005)
        for a in (0, 120, 240):
            P.box((0.0015, 0.07, 0.014), at=(0, -0.05, 0.009), rot=(0, a, 0), mat=fletch)

    w.part("Body", body)
    top = w.part("StringTop", lambda P: half(P, 1), at=(0, TIP[0], TIP[1]))
    bottom = w.part("StringBottom", lambda P: half(P, -1), at=(0, TIP[0], -TIP[1]))
    top.rotation_euler[0] = math.radians(string_pose(BRACE)[0])
    bottom.rotation_euler[0] = -top.rotation_euler[0]
    w.part("Arrow", arrow, at=(0.012, BRACE, 0.0))
    w.points(muzzle=(0.012, -0.66, 0.0), eject=(0.012, BRACE, 0.0))
    w.hands(left=((0, 0, 0), (0, 0, 0)), right=((0.0, BRACE + 0.03, -0.02), (0, 0, 0)))

    angle, stretch = string_pose(BRACE + DRAW)
    rest_angle, _ = string_pose(BRACE)
    top_drawn = ((0, 0, 0), (angle - rest_angle, 0, 0), (1, 1, stretch))
    bottom_drawn = ((0, 0, 0), (rest_angle - angle, 0, 0), (1, 1, stretch))
    back = (0, DRAW, 0)
    gone = (0, -4.0, 0)
    below = (0.05, 0.25, -0.45)
    w.clips({
        "Ready": {"Weapon": H.ready(12)},
        "Pull": {"StringTop": [still(0), (20, *top_drawn)],
                 "StringBottom": [still(0), (20, *bottom_drawn)],
                 "Arrow": [still(0), (20, back, (0, 0, 0))],
                 "Arm.R": [still(0), (20, back, (0, 0, 0))],
                 "Weapon": [still(0), (20, (0, 0, 0), (0, 0, -8))]},
        "Fire": {"StringTop": [(0, *top_drawn), (2, (0, 0, 0), (0, 0, 0)), still(12)],
                 "StringBottom": [(0, *bottom_drawn), (2, (0, 0, 0), (0, 0, 0)), still(12)],
                 "Arrow": [(0, back, (0, 0, 0)), (2, gone, (0, 0, 0)), (12, gone, (0, 0, 0))],
                 "Arm.R": [(0, back, (0, 0, 0)), (3, (-0.05, DRAW + 0.05, 0.02), (0, 0, 0)),
                           (12, (0, DRAW * 0.5, -0.05), (0, 0, 0))],
                 "Weapon": [(0, (0, 0, 0), (0, 0, -8)), (3, (0, 0.01, 0.01), (4, 0, -4)),
                            still(12)]},
        "Reload": {"Arrow": [(0, below, (30, 0, 0)), (10, (0, 0.1, -0.05), (5, 0, 0)),
                             still(16)],
                   "Arm.R": [(0, (0.05, 0.2, -0.45), (0, 0, 0)), (10, (0, 0.13, -0.05), (0, 0, 0)),
                             still(16)]},
        "Neutral": {"Weapon": H.neutral()},
        "RifleSprinting": {"Weapon": H.sprint()},
    })
