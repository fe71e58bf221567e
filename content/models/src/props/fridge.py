"""Fridge: a white box with its door ("Door", hinged on the right) and shelves of food inside."""

from escmodels import props as X

PREVIEW = {"poses": [("open", 1.0)]}


def build():
    m = X.mats()
    food = [m["red"], m["yellow"], m["green"], m["blue"]]
    p = X.Prop()
    w, d, h = 0.7, 0.65, 1.8

    def body(P):
        P.box((w, 0.03, h), at=(0, d / 2 - 0.015, h / 2), mat=m["white"])
        for s in (1, -1):
            P.box((0.03, d, h), at=(s * (w / 2 - 0.015), 0, h / 2), mat=m["white"])
        P.box((w, d, 0.05), at=(0, 0, h - 0.025), mat=m["white"])
        P.box((w, d, 0.08), at=(0, 0, 0.04), mat=m["dark"])
        for i, z in enumerate((0.45, 0.85, 1.25)):
            P.box((w - 0.06, d - 0.06, 0.01), at=(0, 0, z), mat=m["glass"])
            for j in range(3):
                P.box((0.1, 0.1, 0.14), at=(-0.2 + j * 0.2, 0.05 * (j - 1), z + 0.075),
                      mat=food[(i + j) % 4])

    def door(P):
        P.box((w, 0.05, h - 0.1), at=(w / 2, 0, 0), mat=m["white"])
        P.box((0.03, 0.04, 0.5), at=(w - 0.06, -0.045, 0.3), mat=m["metal"])

    p.part("Body", body)
    p.part("Door", door, at=(-w / 2, -d / 2 - 0.025, h / 2 + 0.04))
    o, c = X.swing(-110)
    p.clips({"open": {"Door": o}, "close": {"Door": c}})
