"""Street lamp, 4 m: a dark post, an arm and a glowing head; "Light" marks the bulb."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.cylinder(0.14, 0.3, at=(0, 0, 0.15), mat=m["dark"], segments=8, radius2=0.08)
        P.limb((0, 0, 0.3), (0, 0, 3.9), 0.06, 0.045, mat=m["dark"], segments=8)
        P.limb((0, 0, 3.85), (0, -0.6, 3.95), 0.035, mat=m["dark"], segments=6)
        P.box((0.3, 0.4, 0.12), at=(0, -0.75, 3.95), mat=m["dark"], taper=0.6)
        P.box((0.24, 0.32, 0.03), at=(0, -0.75, 3.88), mat=m["light"])

    p.part("Body", body)
    p.point("Light", (0, -0.75, 3.85))
