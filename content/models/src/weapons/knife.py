"""Combat knife: a steel blade with a dark grip and a guard, held point forward."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("MeleeSwingRight", 0.45)]}


def build():
    m = H.gun_materials()
    w = H.Weapon("knife")

    def body(P):
        P.cylinder(0.014, 0.11, at=(0, 0.01, 0), rot=(90, 0, 0), mat=m["polymer"], segments=8,
                   scale=(0.8, 1.1))
        P.box((0.05, 0.008, 0.016), at=(0, -0.048, 0), mat=m["steel"])  # guard
        P.prism([(-0.05, -0.012), (-0.05, 0.016), (-0.19, 0.01), (-0.215, 0.0), (-0.19, -0.012)],
                0.004, mat=m["steel"])  # blade, edge down
        P.box((0.005, 0.14, 0.003), at=(0, -0.12, 0.008), mat=m["metal"])  # spine

    w.part("Body", body)
    w.points(muzzle=(0, -0.215, 0.0), eject=(0, 0, 0))
    w.hands(right=((0, 0.01, 0), (0, 0, 0)))
    w.clips(H.melee(w))
