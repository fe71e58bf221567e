"""Leafy tree, 5 m: a tapered trunk, two branches and three clumps of leaves."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.limb((0, 0, 0), (0, 0, 2.6), 0.22, 0.14, mat=m["bark"], segments=7)
        P.limb((0, 0, 2.0), (0.8, 0.3, 3.0), 0.1, 0.06, mat=m["bark"], segments=6)
        P.limb((0, 0, 2.2), (-0.7, -0.4, 3.1), 0.1, 0.06, mat=m["bark"], segments=6)
        for at, r in (((0, 0, 3.6), 1.5), ((0.9, 0.3, 3.2), 1.0), ((-0.8, -0.4, 3.3), 1.0),
                      ((0.1, 0.6, 4.3), 0.9)):
            P.sphere(r, at=at, mat=m["leaves"], segments=8, rings=6, scale=(1, 1, 0.85))

    p.part("Body", body)
