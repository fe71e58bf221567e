"""Wooden chair: seat 0.45 m high, a slatted back."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((0.44, 0.42, 0.04), at=(0, 0, 0.45), mat=m["wood"])
        for x in (-0.19, 0.19):
            P.box((0.04, 0.04, 0.45), at=(x, -0.18, 0.225), mat=m["darkwood"])
            P.box((0.04, 0.04, 0.95), at=(x, 0.18, 0.475), mat=m["darkwood"])
        for z in (0.65, 0.78, 0.9):
            P.box((0.38, 0.02, 0.07), at=(0, 0.18, z), mat=m["wood"])

    p.part("Body", body)
