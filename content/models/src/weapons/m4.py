"""M4 carbine: black polymer and aluminium, flat-top rail, a straight magazine, collapsible stock."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("Reload", 0.45)]}


def build():
    m = H.gun_materials()
    w = H.Weapon("m4")

    def body(P):
        P.box((0.038, 0.22, 0.05), at=(0, -0.07, 0.045), mat=m["metal"])  # upper receiver
        P.box((0.036, 0.16, 0.035), at=(0, -0.04, 0.01), mat=m["metal"])  # lower receiver
        P.box((0.022, 0.2, 0.01), at=(0, -0.07, 0.075), mat=m["dark"])  # rail
        P.box((0.03, 0.035, 0.09), at=(0, 0.012, -0.03), rot=(-20, 0, 0), mat=m["polymer"])
        P.box((0.014, 0.06, 0.005), at=(0, -0.03, -0.006), mat=m["metal"])  # trigger guard
        P.cylinder(0.03, 0.2, at=(0, -0.28, 0.045), rot=(90, 0, 0), mat=m["polymer"],
                   segments=8)  # handguard
        P.cylinder(0.009, 0.2, at=(0, -0.45, 0.045), rot=(90, 0, 0), mat=m["metal"])  # barrel
        P.box((0.01, 0.012, 0.05), at=(0, -0.4, 0.075), mat=m["metal"])  # front sight
        P.box((0.022, 0.03, 0.03), at=(0, 0.02, 0.09), mat=m["metal"])  # rear sight
        P.cylinder(0.013, 0.04, at=(0, -0.57, 0.045), rot=(90, 0, 0), mat=m["dark"], segments=6)
        P.cylinder(0.012, 0.16, at=(0, 0.12, 0.045), rot=(90, 0, 0), mat=m["metal"])  # buffer
        P.prism([(0.14, 0.07), (0.27, 0.07), (0.27, -0.06), (0.22, -0.05), (0.14, 0.02)], 0.035,
                mat=m["polymer"])  # stock

    def magazine(P):
        P.box((0.024, 0.055, 0.15), at=(0, 0, -0.06), rot=(6, 0, 0), mat=m["metal"])

    def handle(P):
        P.box((0.03, 0.015, 0.01), at=(0, 0, 0), mat=m["metal"])

    w.part("Body", body)
    w.part("Magazine", magazine, at=(0, -0.075, 0.0))
    w.part("ChargingHandle", handle, at=(0, 0.04, 0.075))
    w.points(muzzle=(0, -0.59, 0.045), eject=(-0.022, -0.05, 0.05))
    w.hands(right=((0, 0.012, -0.03), (-20, 0, 0)), left=((0.01, -0.3, 0.005), (0, 0, 90)))
    w.clips(H.firearm(w, reload_frames=48, bolt="ChargingHandle", bolt_travel=0.06,
                      fire_frames=4, kick=(0.025, 3)))
