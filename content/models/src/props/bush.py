"""Bush, about 1 m: three overlapping clumps."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        for at, r in (((0, 0, 0.45), 0.55), ((0.45, 0.1, 0.35), 0.4), ((-0.4, -0.15, 0.35), 0.42)):
            P.sphere(r, at=at, mat=m["leaves"], segments=8, rings=5, scale=(1, 1, 0.8))

    p.part("Body", body)
