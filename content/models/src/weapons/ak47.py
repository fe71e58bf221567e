"""AK47 rifle: wooden stock, grip and handguard, a curved magazine, a charging handle that cycles."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.25, 0.25), "poses": [("Fire", 0.15), ("Reload", 0.45)]}


def build():
    m = H.gun_materials()
    w = H.Weapon("ak47")

    def receiver(P):
        P.box((0.042, 0.30, 0.055), at=(0, -0.09, 0.045), mat=m["metal"])  # receiver
        P.box((0.04, 0.27, 0.018), at=(0, -0.075, 0.081), mat=m["metal"], taper=0.85)  # cover
        P.box((0.03, 0.035, 0.1), at=(0, 0.015, -0.03), rot=(-18, 0, 0), mat=m["wood"])  # grip
        P.box((0.016, 0.07, 0.005), at=(0, -0.03, 0.0), mat=m["metal"])  # trigger guard
        # Stock: a wooden wedge from the receiver's back, dropping to the butt.
        P.prism([(0.05, 0.07), (0.36, 0.035), (0.36, -0.08), (0.30, -0.075), (0.05, 0.025)],
                0.036, mat=m["wood"])
        P.box((0.04, 0.012, 0.12), at=(0, 0.366, -0.022), mat=m["metal"])  # butt plate
        P.cylinder(0.011, 0.42, at=(0, -0.45, 0.05), rot=(90, 0, 0), mat=m["metal"])  # barrel
        P.cylinder(0.012, 0.22, at=(0, -0.37, 0.082), rot=(90, 0, 0), mat=m["metal"])  # gas tube
        P.box((0.044, 0.18, 0.045), at=(0, -0.33, 0.045), mat=m["wood"], taper=0.9)
        P.box((0.036, 0.2, 0.02), at=(0, -0.36, 0.088), mat=m["wood"])
        P.box((0.012, 0.015, 0.04), at=(0, -0.6, 0.075), mat=m["metal"])  # front sight post
        P.box((0.02, 0.03, 0.015), at=(0, -0.22, 0.095), mat=m["metal"])  # rear sight block
        P.cylinder(0.015, 0.05, at=(0, -0.67, 0.05), rot=(90, 0, 0), mat=m["dark"])  # brake

    def magazine(P):
        # Three segments, each angled further forward: the AK's banana curve.
        for i, (y, z, a) in enumerate(((0, -0.02, 0), (-0.025, -0.09, 12), (-0.06, -0.155, 24))):
            P.box((0.026, 0.06 - i * 0.002, 0.075), at=(0, y, z), rot=(a, 0, 0), mat=m["metal"])

    def handle(P):
        P.box((0.03, 0.012, 0.012), at=(-0.02, 0, 0), mat=m["steel"])

    def trigger(P):
        P.box((0.005, 0.007, 0.02), at=(0, 0, -0.01), rot=(-10, 0, 0), mat=m["steel"])

    w.part("Body", receiver)
    w.part("Magazine", magazine, at=(0, -0.085, 0.02))
    w.part("ChargingHandle", handle, at=(-0.022, -0.12, 0.065))
    w.part("Trigger", trigger, at=(0, -0.03, 0.018))
    w.points(muzzle=(0, -0.7, 0.05), eject=(-0.024, -0.1, 0.06))
    w.hands(right=((0, 0.015, -0.03), (-18, 0, 0)), left=((0.01, -0.33, 0.01), (0, 0, 90)))
    w.clips(H.firearm(w, reload_frames=54, bolt="ChargingHandle", bolt_travel=0.08,
                      fire_frames=4, kick=(0.035, 4)))
