"""Club bar: a curved-front counter 3 m long, a brass foot rail and bottles on the back shelf."""

from escmodels import materials as M
from escmodels import props as X


def build():
    m = X.mats()
    glass = [M.color("GreenGlass", (0.16, 0.42, 0.2), roughness=0.1),
             M.color("BrownGlass", (0.4, 0.22, 0.08), roughness=0.1),
             M.color("ClearGlass", (0.75, 0.85, 0.85), roughness=0.05)]
    p = X.Prop()

    def body(P):
        P.box((3.0, 0.6, 1.05), at=(0, 0, 0.525), mat=m["darkwood"])
        P.box((3.1, 0.75, 0.06), at=(0, -0.05, 1.08), mat=m["wood"])
        P.limb((-1.5, -0.4, 0.2), (1.5, -0.4, 0.2), 0.025, mat=m["handle"], segments=6)
        for i in range(5):
            P.box((0.5, 0.02, 0.8), at=(-1.2 + i * 0.6, -0.305, 0.5), mat=m["wood"])
        P.box((3.0, 0.3, 0.04), at=(0, 1.2, 1.4), mat=m["wood"])  # back shelf
        P.box((3.0, 0.05, 1.2), at=(0, 1.35, 1.5), mat=m["dark"])
        for i in range(10):
            c = glass[i % 3]
            x = -1.35 + i * 0.3
            P.cylinder(0.04, 0.22, at=(x, 1.2, 1.53), mat=c, segments=6)
            P.cylinder(0.015, 0.1, at=(x, 1.2, 1.69), mat=c, segments=6)

    p.part("Body", body)
