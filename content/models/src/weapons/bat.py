"""Baseball bat: light wood with a taped handle."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("MeleeSwingRight", 0.45)]}


def build():
    wood = H.M.textured("BatWood", H.T.wood(64, H.M.PALETTE["wood_light"], seed=61))
    tape = H.M.color("Tape", (0.1, 0.1, 0.1), roughness=0.9)
    w = H.Weapon("bat")

    def body(P):
        P.cylinder(0.016, 0.3, at=(0, -0.05, 0), rot=(90, 0, 0), mat=tape, segments=8)
        P.cylinder(0.022, 0.02, at=(0, 0.11, 0), rot=(90, 0, 0), mat=wood, segments=8)
        P.cylinder(0.019, 0.5, at=(0, -0.45, 0), rot=(90, 0, 0), mat=wood, segments=8,
                   radius2=0.036)
        P.cylinder(0.036, 0.03, at=(0, -0.715, 0), rot=(90, 0, 0), mat=wood, segments=8,
                   radius2=0.03)

    w.part("Body", body)
    w.points(muzzle=(0, -0.73, 0), eject=(0, 0, 0))
    w.hands(right=((0, 0.0, 0), (0, 0, 0)), left=((0, 0.07, 0), (0, 0, 0)))
    w.clips(H.melee(w, pistol=False))
