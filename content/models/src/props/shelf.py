"""Supermarket shelf unit, 2 m wide and 1.8 m high, stocked with boxes and tins on both faces."""

from escmodels import props as X


def build():
    m = X.mats()
    goods = [m["red"], m["yellow"], m["blue"], m["green"], m["white"]]
    p = X.Prop()
    w, d, h = 2.0, 0.9, 1.8

    def body(P):
        P.box((w, 0.04, h), at=(0, 0, h / 2), mat=m["metal"])  # back plate in the middle
        for s in (1, -1):
            P.box((0.04, d, h), at=(s * w / 2, 0, h / 2), mat=m["metal"])
        for k, z in enumerate((0.1, 0.5, 0.9, 1.3)):
            P.box((w, d, 0.03), at=(0, 0, z), mat=m["metal"])
            for face in (1, -1):
                for i in range(6):
                    tall = 0.22 if (i + k) % 2 else 0.3
                    P.box((0.25, 0.3, tall), at=(-0.8 + i * 0.32, face * 0.22, z + 0.015 + tall / 2),
                          mat=goods[(i + k + face) % 5])

    p.part("Body", body)
