"""Bolt-action sniper rifle with a scope: a green stock, a long barrel, a bolt worked after every
shot. "ScopeEye" is the point behind the scope's rear lens."""

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("Fire", 0.5)]}


def build():
    m = H.gun_materials()
    green = H.M.textured("Stock", H.T.grain(64, (0.22, 0.27, 0.18), seed=71, contrast=0.25))
    w = H.Weapon("sniper")

    def body(P):
        P.box((0.04, 0.22, 0.045), at=(0, -0.07, 0.045), mat=m["metal"])  # action
        P.prism([(-0.45, 0.03), (-0.1, 0.035), (0.02, 0.04), (0.02, -0.01), (0.06, -0.09),
                 (0.1, -0.09), (0.12, 0.0), (0.42, 0.03), (0.42, -0.1), (0.36, -0.095),
                 (0.16, -0.03), (-0.45, 0.0)], 0.045, mat=green)  # stock with a thumbhole grip
        P.cylinder(0.012, 0.62, at=(0, -0.5, 0.05), rot=(90, 0, 0), mat=m["metal"], radius2=0.014)
        P.cylinder(0.016, 0.08, at=(0, -0.85, 0.05), rot=(90, 0, 0), mat=m["dark"])  # brake
        P.box((0.014, 0.06, 0.005), at=(0, -0.02, -0.005), mat=m["metal"])  # trigger guard
        # Scope: tube, bells and the two lenses, on two rings.
        P.cylinder(0.016, 0.26, at=(0, -0.07, 0.115), rot=(90, 0, 0), mat=m["dark"])
        P.cylinder(0.024, 0.07, at=(0, -0.22, 0.115), rot=(90, 0, 0), mat=m["dark"],
                   radius2=0.016)
        P.cylinder(0.021, 0.06, at=(0, 0.08, 0.115), rot=(90, 0, 0), mat=m["dark"], radius2=0.016)
        P.cylinder(0.021, 0.004, at=(0, -0.256, 0.115), rot=(90, 0, 0), mat=m["glass"])
        P.cylinder(0.018, 0.004, at=(0, 0.112, 0.115), rot=(90, 0, 0), mat=m["glass"])
        P.cylinder(0.011, 0.03, at=(0, -0.06, 0.14), mat=m["dark"])  # turret
        for y in (-0.14, 0.02):
            P.box((0.03, 0.016, 0.05), at=(0, y, 0.085), mat=m["metal"])
        P.box((0.03, 0.05, 0.045), at=(0, -0.12, -0.005), mat=m["metal"])  # magazine

    def bolt(P):
        P.cylinder(0.01, 0.08, at=(0, 0, 0), rot=(90, 0, 0), mat=m["steel"])
        P.limb((0, 0.02, 0), (-0.05, 0.03, -0.02), 0.005, mat=m["steel"], segments=6)
        P.sphere(0.009, at=(-0.05, 0.03, -0.02), mat=m["dark"], segments=6, rings=4)

    w.part("Body", body)
    w.part("Bolt", bolt, at=(0, 0.02, 0.06))
    w.point("ScopeEye", (0, 0.17, 0.115))
    w.points(muzzle=(0, -0.89, 0.05), eject=(-0.022, -0.06, 0.06))
    w.hands(right=((0, 0.08, -0.05), (-30, 0, 0)), left=((0.01, -0.32, 0.0), (0, 0, 90)))
    cycle = [still(0), still(8), (12, (0, 0, 0), (0, -80, 0)), (16, (0, 0.08, 0), (0, -80, 0)),
             (20, (0, 0, 0), (0, -80, 0)), (24, (0, 0, 0), (0, 0, 0)), still(28)]
    clips = H.firearm(w, reload_frames=60, magazine=None, fire_frames=28, kick=(0.06, 8))
    clips["Fire"]["Bolt"] = cycle
    clips["Reload"]["Bolt"] = [still(0), (10, (0, 0, 0), (0, -80, 0)),
                               (14, (0, 0.08, 0), (0, -80, 0)), (46, (0, 0.08, 0), (0, -80, 0)),
                               (50, (0, 0, 0), (0, -80, 0)), (54, (0, 0, 0), (0, 0, 0)), still(60)]
    w.clips(clips)
