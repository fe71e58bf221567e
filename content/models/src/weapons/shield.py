"""Riot shield: a tall dark panel with a viewing window, held in front on the left arm; it bashes."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-0.6, 1.0, 0.3), "poses": [("MeleeSwingRight", 0.45)]}


def build():
    panel = H.M.textured("Panel", H.T.rust(64, (0.12, 0.13, 0.15), (0.3, 0.3, 0.32), seed=81,
                                            amount=0.2), roughness=0.5)
    glass = H.M.color("Window", (0.55, 0.7, 0.8), roughness=0.1, alpha=0.45)
    white = H.M.color("Letters", (0.9, 0.9, 0.9), roughness=0.6)
    w = H.Weapon("shield")

    def body(P):
        P.box((0.5, 0.03, 0.41), at=(0, -0.12, -0.125), mat=panel)  # lower panel
        P.box((0.5, 0.03, 0.1), at=(0, -0.12, 0.33), mat=panel)  # top
        for s in (1, -1):
            P.box((0.09, 0.03, 0.2), at=(s * 0.205, -0.12, 0.18), mat=panel)
        P.box((0.32, 0.012, 0.2), at=(0, -0.12, 0.18), mat=glass)  # window
        P.box((0.3, 0.005, 0.05), at=(0, -0.137, -0.12), mat=white)  # the white band
        P.box((0.03, 0.09, 0.03), at=(0, -0.06, 0.0), mat=panel)  # handle bracket

    w.part("Body", body)
    w.points(muzzle=(0, -0.14, 0.0), eject=(0, 0, 0))
    w.hands(left=((0, 0.0, 0.0), (0, 0, 0)))
    clips = H.melee(w)
    bash = [H.anim.still(0), (4, (0, -0.25, 0.02), (-5, 0, 0)), H.anim.still(12)]
    clips["MeleeSwingLeft"] = {"Weapon": bash}
    clips["MeleeSwingRight"] = {"Weapon": bash}
    clips["Fire"] = {"Weapon": bash}
    w.clips(clips)
