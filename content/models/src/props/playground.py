"""Playground: a slide with its ladder and a two-seat swing frame, 5 m across."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        # Slide: a platform at 1.5 m, a ladder behind, the chute down the front.
        for x in (-1.5, -0.9):
            for y in (0.3, 0.9):
                P.limb((x, y, 0), (x, y, 2.2), 0.05, mat=m["blue"], segments=6)
        P.box((0.7, 0.7, 0.06), at=(-1.2, 0.6, 1.5), mat=m["planks"])
        for i in range(5):
            P.box((0.6, 0.05, 0.04), at=(-1.2, 0.95, 0.3 + 0.28 * i), mat=m["yellow"])
        P.box((0.6, 2.2, 0.05), at=(-1.2, -0.55, 0.8), rot=(-38, 0, 0), mat=m["red"])
        for s in (1, -1):
            P.box((0.04, 2.2, 0.15), at=(-1.2 + s * 0.3, -0.55, 0.87), rot=(-38, 0, 0),
                  mat=m["red"])
        P.cylinder(0.5, 0.5, at=(-1.2, 0.6, 2.45), mat=m["yellow"], segments=4, radius2=0.02)
        # Swings: an A-frame at each end, a top bar, two seats on chains.
        for x in (1.0, 3.0):
            for y in (-0.6, 0.6):
                P.limb((x, y, 0), (x, 0, 2.3), 0.05, mat=m["dark"], segments=6)
        P.limb((1.0, 0, 2.3), (3.0, 0, 2.3), 0.05, mat=m["dark"], segments=6)
        for x in (1.5, 2.5):
            for dx in (-0.2, 0.2):
                P.box((0.015, 0.015, 1.8), at=(x + dx, 0, 1.4), mat=m["metal"])
            P.box((0.5, 0.2, 0.04), at=(x, 0, 0.5), mat=m["red"])

    p.part("Body", body)
