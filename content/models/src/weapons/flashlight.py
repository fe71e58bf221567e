"""Flashlight: a black aluminium torch; "Lamp" at its lens is where the light goes."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25)}


def build():
    m = H.gun_materials()
    lens = H.M.color("LampLens", (1.0, 0.95, 0.8), roughness=0.2, emissive=(1.0, 0.92, 0.7))
    w = H.Weapon("flashlight")

    def body(P):
        P.cylinder(0.016, 0.16, at=(0, 0.0, 0), rot=(90, 0, 0), mat=m["polymer"], segments=10)
        P.cylinder(0.018, 0.04, at=(0, -0.1, 0), rot=(90, 0, 0), mat=m["metal"], segments=10,
                   radius2=0.026)
        P.cylinder(0.026, 0.02, at=(0, -0.13, 0), rot=(90, 0, 0), mat=m["metal"], segments=10)
        P.cylinder(0.022, 0.004, at=(0, -0.141, 0), rot=(90, 0, 0), mat=lens, segments=10)
        P.box((0.008, 0.014, 0.006), at=(0, -0.02, 0.017), mat=m["dark"])  # switch

    w.part("Body", body)
    w.point("Lamp", (0, -0.145, 0))
    w.points(muzzle=(0, -0.145, 0), eject=(0, 0, 0))
    w.hands(right=((0, 0.01, 0), (0, 0, 0)))
    w.clips(H.melee(w))
