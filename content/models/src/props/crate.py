"""Wooden crate, 0.8 m: planks with a darker frame and a cross brace."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()
    s = 0.8

    def body(P):
        P.box((s - 0.04, s - 0.04, s - 0.04), at=(0, 0, s / 2), mat=m["planks"])
        for x in (1, -1):
            for y in (1, -1):
                P.box((0.06, 0.06, s), at=(x * (s / 2 - 0.03), y * (s / 2 - 0.03), s / 2),
                      mat=m["darkwood"])
        for z in (0.03, s - 0.03):
            for y in (1, -1):
                P.box((s, 0.06, 0.06), at=(0, y * (s / 2 - 0.03), z), mat=m["darkwood"])
            for x in (1, -1):
                P.box((0.06, s, 0.06), at=(x * (s / 2 - 0.03), 0, z), mat=m["darkwood"])
        for y in (1, -1):
            P.box((s * 1.2, 0.03, 0.07), at=(0, y * (s / 2 - 0.005), s / 2), rot=(0, 45, 0),
                  mat=m["darkwood"])

    p.part("Body", body)
