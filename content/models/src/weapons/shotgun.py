"""Pump shotgun: long barrel over a magazine tube, a wooden pump that racks after each shot, shells
loaded one at a time (each "Reload" pushes one shell in)."""

from escmodels import hardsurface as H
from escmodels.anim import still

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("Fire", 0.4), ("Reload", 0.5)]}


def build():
    m = H.gun_materials()
    red = H.M.color("Shell", (0.7, 0.1, 0.08), roughness=0.6)
    brass = H.M.color("Brass", (0.8, 0.6, 0.25), roughness=0.35, metallic=0.8)
    w = H.Weapon("shotgun")

    def body(P):
        P.box((0.044, 0.22, 0.06), at=(0, -0.08, 0.04), mat=m["metal"])  # receiver
        P.box((0.03, 0.035, 0.09), at=(0, 0.015, -0.03), rot=(-25, 0, 0), mat=m["wood"])
        P.box((0.014, 0.06, 0.005), at=(0, -0.035, -0.004), mat=m["metal"])
        P.prism([(0.02, 0.065), (0.38, 0.03), (0.38, -0.09), (0.32, -0.08), (0.04, -0.005)], 0.04,
                mat=m["wood"])  # stock
        P.box((0.044, 0.012, 0.125), at=(0, 0.386, -0.03), mat=m["dark"])  # recoil pad
        P.cylinder(0.013, 0.5, at=(0, -0.44, 0.058), rot=(90, 0, 0), mat=m["metal"])  # barrel
        P.cylinder(0.012, 0.42, at=(0, -0.4, 0.028), rot=(90, 0, 0), mat=m["metal"])  # tube
        P.box((0.006, 0.01, 0.01), at=(0, -0.68, 0.074), mat=m["steel"])  # bead sight
        P.box((0.002, 0.05, 0.02), at=(-0.0225, -0.08, 0.045), mat=m["dark"])  # ejection port

    def pump(P):
        P.cylinder(0.024, 0.16, at=(0, 0, 0), rot=(90, 0, 0), mat=m["wood"], segments=8)
        for i in range(5):
            P.cylinder(0.0245, 0.006, at=(0, -0.06 + i * 0.03, 0), rot=(90, 0, 0), mat=m["dark"],
                       segments=8)

    def shell(P):
        P.cylinder(0.011, 0.05, at=(0, 0, 0), rot=(90, 0, 0), mat=red, segments=8)
        P.cylinder(0.0115, 0.012, at=(0, 0.03, 0), rot=(90, 0, 0), mat=brass, segments=8)

    w.part("Body", body)
    w.part("Pump", pump, at=(0, -0.33, 0.028))
    w.part("Shell", shell, at=(0, -0.08, 0.03))  # at rest inside the receiver, loaded
    w.points(muzzle=(0, -0.69, 0.058), eject=(-0.025, -0.08, 0.05))
    w.hands(right=((0, 0.015, -0.03), (-25, 0, 0)), left=((0, -0.33, 0.0), (0, 0, 90)))
    w.parts["Arm.L"].parent = w.parts["Pump"]
    w.parts["Arm.L"].location = (0, 0, -0.028)
    rack = [still(0), still(4), (8, (0, 0.09, 0), (0, 0, 0)), (12, (0, 0, 0), (0, 0, 0)),
            still(16)]
    below = (0, 0, -0.08)  # the shell in the left hand, under the loading port
    hand_at_port = (0, 0.25, -0.08)  # the left hand's move from the pump to under the port
    w.clips({
        "Ready": {"Weapon": H.ready(16), "Pump": [still(0), still(8), (12, (0, 0.09, 0), (0, 0, 0)),
                                                  still(16)]},
        "Fire": {"Weapon": H.recoil(8, back=0.06, lift=10), "Pump": rack},
        "Reload": {"Weapon": [still(0), (4, (0.02, 0, -0.02), (10, 20, 0)),
                              (18, (0.02, 0, -0.02), (10, 20, 0)), still(24)],
                   "Shell": [(0, below, (0, 0, 0)), (8, below, (0, 0, 0)), (12, (0, 0, 0), (0, 0, 0)),
                             still(24)],
                   "Arm.L": [still(0), (6, hand_at_port, (0, 0, 0)), (8, hand_at_port, (0, 0, 0)),
                             (12, (0, 0.25, -0.03), (0, 0, 0)), (20, (0, 0, 0), (0, 0, 0)),
                             still(24)]},
        "Neutral": {"Weapon": H.neutral()},
        "Melee": {"Weapon": H.quick_melee(12)},
        "RifleSprinting": {"Weapon": H.sprint()},
    })
