"""MP5 submachine gun: compact, black, a slim curved magazine, a cocking handle over the
handguard."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("Reload", 0.45)]}


def build():
    m = H.gun_materials()
    w = H.Weapon("mp5")

    def body(P):
        P.cylinder(0.024, 0.32, at=(0, -0.13, 0.05), rot=(90, 0, 0), mat=m["metal"], segments=8)
        P.box((0.03, 0.14, 0.03), at=(0, -0.06, 0.018), mat=m["polymer"])  # trigger group
        P.box((0.03, 0.035, 0.09), at=(0, 0.012, -0.03), rot=(-15, 0, 0), mat=m["polymer"])
        P.box((0.012, 0.05, 0.005), at=(0, -0.03, -0.004), mat=m["polymer"])
        P.cylinder(0.03, 0.13, at=(0, -0.26, 0.035), rot=(90, 0, 0), mat=m["polymer"],
                   segments=8, scale=(0.9, 1.2))  # handguard
        P.cylinder(0.009, 0.06, at=(0, -0.33, 0.05), rot=(90, 0, 0), mat=m["metal"])
        P.box((0.02, 0.02, 0.03), at=(0, -0.28, 0.085), mat=m["metal"])  # front sight ring
        P.box((0.02, 0.02, 0.025), at=(0, 0.01, 0.083), mat=m["metal"])  # rear drum
        for s in (1, -1):  # retractable stock's rails
            P.box((0.006, 0.2, 0.01), at=(s * 0.016, 0.13, 0.045), mat=m["metal"])
        P.box((0.04, 0.012, 0.08), at=(0, 0.235, 0.02), mat=m["polymer"])  # butt pad

    def magazine(P):
        for i, (y, z, a) in enumerate(((0, -0.02, 0), (-0.01, -0.085, 10), (-0.028, -0.14, 20))):
            P.box((0.02, 0.038, 0.065), at=(0, y, z), rot=(a, 0, 0), mat=m["metal"])

    def handle(P):
        P.box((0.012, 0.012, 0.025), at=(0.02, 0, 0), rot=(0, 30, 0), mat=m["metal"])

    w.part("Body", body)
    w.part("Magazine", magazine, at=(0, -0.12, 0.02))
    w.part("ChargingHandle", handle, at=(0.02, -0.24, 0.065))
    w.points(muzzle=(0, -0.36, 0.05), eject=(-0.025, -0.06, 0.055))
    w.hands(right=((0, 0.012, -0.03), (-15, 0, 0)), left=((0.01, -0.26, 0.0), (0, 0, 90)))
    w.clips(H.firearm(w, reload_frames=44, bolt="ChargingHandle", bolt_travel=0.06,
                      fire_frames=3, kick=(0.02, 3)))
