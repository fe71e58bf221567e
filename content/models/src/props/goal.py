"""Football goal: white posts and crossbar, 5 m by 2 m (a small park goal), a net of thin bars."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()
    w, h, d = 5.0, 2.0, 1.5

    def body(P):
        for s in (1, -1):
            P.limb((s * w / 2, 0, 0), (s * w / 2, 0, h), 0.06, mat=m["white"], segments=8)
            P.limb((s * w / 2, 0, h), (s * w / 2, d, h * 0.6), 0.03, mat=m["white"], segments=6)
            P.limb((s * w / 2, d, h * 0.6), (s * w / 2, d, 0), 0.03, mat=m["white"], segments=6)
        P.limb((-w / 2, 0, h), (w / 2, 0, h), 0.06, mat=m["white"], segments=8)
        P.limb((-w / 2, d, 0), (w / 2, d, 0), 0.03, mat=m["white"], segments=6)
        P.limb((-w / 2, d, h * 0.6), (w / 2, d, h * 0.6), 0.03, mat=m["white"], segments=6)
        for i in range(1, 10):  # the net: vertical and horizontal cords at the back
            x = -w / 2 + i * w / 10
            P.box((0.015, 0.015, h * 0.6), at=(x, d, h * 0.3), mat=m["linen"])
        for k in range(1, 4):
            P.box((w, 0.015, 0.015), at=(0, d, k * h * 0.15), mat=m["linen"])
            P.box((w, 0.015, 0.015), at=(0, d * k / 4, h - k * h * 0.1), mat=m["linen"])

    p.part("Body", body)
