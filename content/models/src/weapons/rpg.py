"""Rocket launcher: an olive tube with grips, a sight and the loaded "Rocket" in its muzzle (the game
hides it after a shot); "rpgIddle" is the loaded launcher's idle sway."""

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (-1.0, -0.3, 0.3), "poses": [("Reload", 0.3)]}


def build():
    m = H.gun_materials()
    olive = H.M.textured("LauncherOlive", H.T.grain(64, (0.32, 0.36, 0.22), seed=111))
    w = H.Weapon("rpg")

    def body(P):
        P.cylinder(0.035, 0.95, at=(0, -0.1, 0.07), rot=(90, 0, 0), mat=olive, segments=10)
        P.cylinder(0.05, 0.18, at=(0, 0.33, 0.07), rot=(90, 0, 0), mat=m["metal"], segments=10,
                   radius2=0.06)  # blast cone
        P.cylinder(0.045, 0.2, at=(0, -0.05, 0.07), rot=(90, 0, 0), mat=m["wood"], segments=10)
        for y in (0.0, -0.2):
            P.box((0.03, 0.035, 0.1), at=(0, y, 0.0), rot=(-12, 0, 0), mat=m["polymer"])
        P.box((0.02, 0.05, 0.06), at=(0.04, -0.15, 0.12), mat=m["dark"])  # sight
        P.box((0.014, 0.05, 0.005), at=(0, -0.02, -0.01), mat=m["metal"])

    def rocket(P):
        P.cylinder(0.028, 0.14, at=(0, -0.07, 0), rot=(90, 0, 0), mat=olive, segments=10)
        P.cylinder(0.05, 0.12, at=(0, -0.2, 0), rot=(90, 0, 0), mat=olive, segments=10,
                   radius2=0.04)
        P.cylinder(0.04, 0.12, at=(0, -0.32, 0), rot=(90, 0, 0), mat=m["dark"], segments=10,
                   radius2=0.006)

    w.part("Body", body)
    w.part("Rocket", rocket, at=(0, -0.575, 0.07))
    w.points(muzzle=(0, -0.6, 0.07), eject=(0, 0.42, 0.07))
    w.hands(right=((0, 0.0, 0.0), (-12, 0, 0)), left=((0, -0.2, 0.0), (-12, 0, 0)))
    load = (0.1, -0.25, -0.4)
    w.clips({
        "Ready": {"Weapon": H.ready(16)},
        "Fire": {"Weapon": [still(0), (1, (0, 0.08, 0.02), (10, 0, 0)), still(14)]},
        "Reload": {"Weapon": H.reload_tilt(60, roll=20, pitch=-10),
                   "Rocket": [(0, load, (0, 0, 0)), (20, load, (0, 0, 0)),
                              (38, (0, -0.15, 0), (0, 0, 0)), (46, (0, 0, 0), (0, 0, 0)),
                              still(60)]},
        "rpgIddle": {"Weapon": [still(0), (24, (0, 0, 0.004), (1, 0, 0)), still(48)]},
        "Neutral": {"Weapon": H.neutral()},
        "RifleSprinting": {"Weapon": H.sprint()},
    })
