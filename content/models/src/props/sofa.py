"""Three-seat sofa in blue fabric, 2.0 m wide."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((2.0, 0.85, 0.25), at=(0, 0, 0.22), mat=m["fabric_blue"])  # base
        for i in range(3):
            P.box((0.58, 0.65, 0.14), at=(-0.6 + 0.6 * i, -0.08, 0.41), mat=m["fabric_blue"],
                  taper=0.96)
            P.box((0.58, 0.2, 0.45), at=(-0.6 + 0.6 * i, 0.3, 0.6), rot=(-10, 0, 0),
                  mat=m["fabric_blue"])
        for s in (1, -1):
            P.box((0.2, 0.85, 0.55), at=(s * 0.95, 0, 0.4), mat=m["fabric_blue"])
        for x in (-0.9, 0.9):
            for y in (-0.35, 0.35):
                P.box((0.05, 0.05, 0.1), at=(x, y, 0.05), mat=m["darkwood"])

    p.part("Body", body)
