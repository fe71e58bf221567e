"""Park bench, 1.8 m: wooden slats on black iron legs."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        for i in range(3):
            P.box((1.8, 0.12, 0.035), at=(0, -0.18 + i * 0.14, 0.45), mat=m["planks"])
        for i in range(2):
            P.box((1.8, 0.035, 0.12), at=(0, 0.22, 0.6 + i * 0.16), rot=(-12, 0, 0),
                  mat=m["planks"])
        for x in (-0.75, 0.75):
            P.box((0.05, 0.5, 0.05), at=(x, 0, 0.42), mat=m["dark"])
            P.box((0.05, 0.05, 0.45), at=(x, -0.2, 0.22), mat=m["dark"])
            P.box((0.05, 0.05, 0.85), at=(x, 0.24, 0.42), rot=(-12, 0, 0), mat=m["dark"])
            P.box((0.05, 0.4, 0.04), at=(x, -0.05, 0.65), mat=m["dark"])  # arm rest

    p.part("Body", body)
