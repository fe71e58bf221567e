"""Red jerrycan for petrol, with its handle and spout."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((0.17, 0.35, 0.45), at=(0, 0, 0.225), mat=m["red"])
        P.box((0.18, 0.2, 0.02), at=(0, 0, 0.3), mat=m["red"])
        for y in (-0.08, 0.0, 0.08):
            P.box((0.04, 0.025, 0.08), at=(0, y, 0.48), mat=m["red"])
        P.box((0.04, 0.2, 0.02), at=(0, 0, 0.52), mat=m["red"])
        P.cylinder(0.025, 0.08, at=(0, -0.14, 0.48), rot=(-30, 0, 0), mat=m["dark"], segments=8)

    p.part("Body", body)
