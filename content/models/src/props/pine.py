"""Pine tree, 6 m: a trunk and three stacked cones."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.limb((0, 0, 0), (0, 0, 1.4), 0.18, 0.14, mat=m["bark"], segments=7)
        for z, r, hgt in ((1.0, 1.6, 2.2), (2.4, 1.25, 2.0), (3.7, 0.9, 2.3)):
            P.cylinder(r, hgt, at=(0, 0, z + hgt / 2), mat=m["pine"], segments=9, radius2=0.02)

    p.part("Body", body)
