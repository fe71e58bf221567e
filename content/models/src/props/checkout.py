"""Supermarket checkout: a counter with its belt, a till and a bag rack; 2 m long."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((2.0, 0.7, 0.85), at=(0, 0, 0.425), mat=m["white"])
        P.box((1.3, 0.5, 0.03), at=(0.3, 0, 0.865), mat=m["dark"])  # belt
        P.box((0.4, 0.4, 0.12), at=(-0.7, -0.05, 0.91), mat=m["dark"])  # till base
        P.box((0.3, 0.05, 0.22), at=(-0.7, 0.1, 1.08), rot=(15, 0, 0), mat=m["dark"])  # screen
        P.box((0.26, 0.01, 0.17), at=(-0.7, 0.072, 1.085), rot=(15, 0, 0), mat=m["light"])
        P.box((2.0, 0.04, 0.3), at=(0, -0.37, 0.3), mat=m["red"])  # kick band
        P.limb((-1.0, 0.35, 0.85), (-1.0, 0.35, 1.6), 0.025, mat=m["metal"], segments=6)
        P.box((0.3, 0.3, 0.02), at=(-1.0, 0.35, 1.6), mat=m["yellow"])  # lane number

    p.part("Body", body)
