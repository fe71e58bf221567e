"""Red explosive barrel, 0.9 m, with a warning band and ribs."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.cylinder(0.29, 0.88, at=(0, 0, 0.44), mat=m["red"], segments=12)
        for z in (0.02, 0.3, 0.6, 0.87):
            P.cylinder(0.3, 0.03, at=(0, 0, z), mat=m["rusty"], segments=12)
        P.cylinder(0.292, 0.12, at=(0, 0, 0.45), mat=m["yellow"], segments=12)
        P.cylinder(0.04, 0.03, at=(0.15, 0, 0.89), mat=m["dark"], segments=8)

    p.part("Body", body)
