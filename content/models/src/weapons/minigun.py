"""Minigun: six barrels that spin ("MG_Weapon_Shooting" turns them one barrel's step, looped),
a motor housing, a rear grip, a side grip for the left hand and a carry handle, held at the hip."""

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (-1.0, -0.3, 0.3)}


def build():
    m = H.gun_materials()
    w = H.Weapon("minigun")

    def body(P):
        P.box((0.12, 0.22, 0.12), at=(0, -0.08, 0.06), mat=m["metal"])  # motor housing
        P.cylinder(0.07, 0.06, at=(0, -0.22, 0.06), rot=(90, 0, 0), mat=m["dark"], segments=10)
        P.box((0.03, 0.04, 0.1), at=(0, 0.0, -0.03), rot=(-10, 0, 0), mat=m["polymer"])  # grip
        P.box((0.1, 0.1, 0.08), at=(0.08, -0.06, -0.03), mat=m["metal"])  # ammo feed box
        P.limb((0, 0.03, 0.12), (0, 0.03, 0.2), 0.01, mat=m["metal"], segments=6)  # handle posts
        P.limb((0, -0.17, 0.12), (0, -0.17, 0.2), 0.01, mat=m["metal"], segments=6)
        P.limb((0, 0.03, 0.2), (0, -0.17, 0.2), 0.014, mat=m["polymer"], segments=6)
        # the side grip on the gun's left, low beside the housing: the left hand holds it there, so
        # its forearm runs down and out of view instead of over the gun from the carry handle
        P.box((0.06, 0.025, 0.025), at=(0.085, -0.12, 0.05), mat=m["metal"])
        P.box((0.03, 0.04, 0.1), at=(0.115, -0.12, 0.0), rot=(-10, 0, 0), mat=m["polymer"])

    def barrels(P):
        for i in range(6):
            import math

            a = math.radians(60 * i)
            x, z = 0.032 * math.cos(a), 0.032 * math.sin(a)
            P.cylinder(0.011, 0.5, at=(x, -0.25, z), rot=(90, 0, 0), mat=m["metal"], segments=6)
        for y in (-0.1, -0.45):
            P.cylinder(0.05, 0.015, at=(0, y, 0), rot=(90, 0, 0), mat=m["dark"], segments=10)

    w.part("Body", body)
    w.part("Barrels", barrels, at=(0, -0.25, 0.06))
    w.points(muzzle=(0, -0.76, 0.06), eject=(-0.07, -0.1, 0.04))
    w.hands(right=((0, 0.0, -0.03), (-10, 0, 0)), left=((0.115, -0.12, 0.0), (-10, 0, 0)))
    spin = [still(0), (2, (0, 0, 0), (0, 60, 0))]
    w.clips({
        "Ready": {"Weapon": H.ready(16)},
        "Fire": {"Weapon": H.recoil(2, back=0.01, lift=1), "Barrels": spin},
        "MG_Weapon_Shooting": {"Barrels": spin},
        "Reload": {"Weapon": H.reload_tilt(48, roll=15, pitch=10)},
        "Neutral": {"Weapon": H.neutral()},
        "RifleSprinting": {"Weapon": H.sprint()},
    })
