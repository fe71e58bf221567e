"""Dining table, 1.4 m by 0.8 m, 0.75 m high."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((1.4, 0.8, 0.05), at=(0, 0, 0.725), mat=m["wood"])
        P.box((1.3, 0.7, 0.08), at=(0, 0, 0.66), mat=m["darkwood"])
        for x in (-0.63, 0.63):
            for y in (-0.33, 0.33):
                P.box((0.06, 0.06, 0.7), at=(x, y, 0.35), mat=m["darkwood"], taper=0.8)

    p.part("Body", body)
