"""Swimming pool, 8 m by 4 m and 1.5 m deep: a tiled basin with a coping, a ladder and a water
surface ("Water", 0.15 m below the rim). The rim is at z = 0: place it in the ground."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()
    w, d, depth = 8.0, 4.0, 1.5

    def basin(P):
        P.box((w, d, 0.1), at=(0, 0, -depth - 0.05), mat=m["tiles"])
        for s in (1, -1):
            P.box((0.1, d, depth), at=(s * (w / 2 + 0.05), 0, -depth / 2), mat=m["tiles"])
            P.box((w + 0.2, 0.1, depth), at=(0, s * (d / 2 + 0.05), -depth / 2), mat=m["tiles"])
            P.box((0.4, d + 0.8, 0.06), at=(s * (w / 2 + 0.2), 0, 0.03), mat=m["white"])
            P.box((w, 0.4, 0.06), at=(0, s * (d / 2 + 0.2), 0.03), mat=m["white"])
        for x in (-3.2, -2.8):  # ladder
            P.limb((x, d / 2 - 0.05, -1.2), (x, d / 2 - 0.05, 0.0), 0.02, mat=m["metal"],
                   segments=6)
            P.limb((x, d / 2 - 0.05, 0.0), (x, d / 2 + 0.15, 0.5), 0.02, mat=m["metal"],
                   segments=6)
        for z in (-1.0, -0.7, -0.4):
            P.box((0.4, 0.05, 0.03), at=(-3.0, d / 2 - 0.08, z), mat=m["metal"])

    def water(P):
        P.box((w, d, 0.02), at=(0, 0, 0), mat=m["water"])

    p.part("Basin", basin)
    p.part("Water", water, at=(0, 0, -0.15))
