"""Straight stairs: ten steps of 0.18 m rise and 0.28 m going (1.8 m up), 1 m wide, a handrail
on the right."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        for i in range(10):
            z = 0.18 * (i + 1)
            P.box((1.0, 0.28, 0.18), at=(0, 0.14 + 0.28 * i, z - 0.09), mat=m["wood"])
            P.box((1.0, 0.3, 0.03), at=(0, 0.13 + 0.28 * i, z), mat=m["darkwood"])
        P.prism([(0.0, 0.0), (2.8, 1.8), (2.8, 1.6), (0.3, 0.0)], 0.05, at=(0.5, 0, 0),
                mat=m["darkwood"])
        P.prism([(0.0, 0.0), (2.8, 1.8), (2.8, 1.6), (0.3, 0.0)], 0.05, at=(-0.5, 0, 0),
                mat=m["darkwood"])
        for i in (0, 5, 9):
            P.limb((-0.45, 0.14 + 0.28 * i, 0.18 * (i + 1)), (-0.45, 0.14 + 0.28 * i,
                                                               0.18 * (i + 1) + 0.9), 0.025,
                   mat=m["darkwood"], segments=6)
        P.limb((-0.45, 0.14, 1.08), (-0.45, 0.14 + 0.28 * 9, 0.18 * 10 + 0.9), 0.03,
               mat=m["wood"], segments=6)

    p.part("Body", body)
