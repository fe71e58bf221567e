"""Frag grenade: a ribbed olive body, the fuse with its spoon, and the pin ("Pin") pulled in
"Pull" before the throw."""

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (-1.0, -0.3, 0.3), "poses": [("Pull", 1.0)]}


def build():
    olive = H.M.textured("Olive", H.T.grain(64, (0.3, 0.34, 0.2), seed=101, contrast=0.3))
    m = H.gun_materials()
    w = H.Weapon("grenade")

    def body(P):
        P.sphere(0.03, at=(0, 0, 0.0), mat=olive, segments=10, rings=7, scale=(1, 1, 1.2))
        for z in (-0.015, 0.0, 0.015):
            P.cylinder(0.031, 0.003, at=(0, 0, z), mat=m["dark"], segments=10)
        P.cylinder(0.012, 0.02, at=(0, 0, 0.042), mat=m["steel"], segments=8)  # fuse
        P.box((0.012, 0.01, 0.07), at=(0, 0.03, 0.02), rot=(-10, 0, 0), mat=m["steel"])  # spoon

    def pin(P):
        P.limb((0, 0, 0), (0.02, 0, 0), 0.0015, mat=m["steel"], segments=4)
        P.cylinder(0.012, 0.003, at=(0.032, 0, 0), rot=(90, 0, 0), mat=m["steel"], segments=8,
                   radius2=0.012)

    w.part("Body", body)
    w.part("Pin", pin, at=(0.006, 0, 0.045))
    w.points(muzzle=(0, 0, 0), eject=(0.04, 0, 0.045))
    w.hands(right=((0, 0.01, -0.01), (0, 0, 0)))
    clips = H.thrown(w)
    clips["Pull"]["Pin"] = [still(0), (4, (0.12, 0.02, 0.05), (0, 0, 30)),
                            (8, (0.2, 0.1, -0.2), (0, 0, 60))]
    w.clips(clips)
