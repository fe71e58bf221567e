"""Interior door in its frame: the leaf "Door" turns on its hinge ("FPH_Door_Open",
"FPH_Door_Close", also "open" / "close"); 0.9 m by 2.0 m, for a 0.12 m wall."""

from escmodels import props as X

PREVIEW = {"poses": [("FPH_Door_Open", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, h, t = 0.9, 2.0, 0.12

    def frame(P):
        for s in (1, -1):
            P.box((0.07, t + 0.02, h + 0.07), at=(s * (w / 2 + 0.035), 0, (h + 0.07) / 2),
                  mat=m["white"])
        P.box((w + 0.14, t + 0.02, 0.07), at=(0, 0, h + 0.035), mat=m["white"])

    def leaf(P):
        P.box((w - 0.01, 0.04, h - 0.01), at=(-(w - 0.01) / 2, 0, h / 2), mat=m["wood"])
        for z in (0.55, 1.45):  # two recessed panels on each face
            for y in (-0.022, 0.022):
                P.box((w - 0.25, 0.006, 0.6), at=(-w / 2, y, z), mat=m["darkwood"])
        for y in (-0.05, 0.05):
            P.box((0.12, 0.025, 0.02), at=(-w + 0.12, y, 1.0), mat=m["handle"])

    p.part("Frame", frame)
    p.part("Door", leaf, at=(w / 2, 0, 0))  # origin on the hinge side
    o, c = X.swing(95, frames=20)
    p.clips({"FPH_Door_Open": {"Door": o}, "FPH_Door_Close": {"Door": c}, "open": {"Door": o},
             "close": {"Door": c}})
