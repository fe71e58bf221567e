"""Wooden fence section, 2 m long and 1.1 m high, posts at both ends (sections join end to end)."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        for x in (-1.0, 1.0):
            P.box((0.1, 0.1, 1.2), at=(x, 0, 0.6), mat=m["darkwood"])
            P.box((0.12, 0.12, 0.04), at=(x, 0, 1.22), mat=m["darkwood"], taper=0.4)
        for z in (0.35, 0.85):
            P.box((2.0, 0.04, 0.1), at=(0, 0.06, z), mat=m["planks"])
        for i in range(9):
            P.box((0.12, 0.025, 1.0), at=(-0.8 + i * 0.2, 0.0, 0.52), mat=m["planks"])
            P.box((0.12, 0.025, 0.08), at=(-0.8 + i * 0.2, 0.0, 1.05), rot=(0, 45, 0),
                  mat=m["planks"])

    p.part("Body", body)
