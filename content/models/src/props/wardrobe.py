"""Wardrobe with two doors: "FPH_Closet_001" (left, opens once with "closet") and "FPH_Closet_002"
(right, "closet2open" / "closet2close")."""

from escmodels import props as X

PREVIEW = {"poses": [("open", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, d, h = 1.1, 0.6, 2.0

    def carcass(P):
        P.box((w, d, 0.05), at=(0, 0, h - 0.025), mat=m["darkwood"])
        P.box((w, d, 0.08), at=(0, 0, 0.04), mat=m["darkwood"])
        for s in (1, -1):
            P.box((0.03, d, h - 0.13), at=(s * (w / 2 - 0.015), 0, h / 2), mat=m["darkwood"])
        P.box((w - 0.06, 0.02, h - 0.13), at=(0, d / 2 - 0.01, h / 2), mat=m["darkwood"])
        P.limb((-w / 2 + 0.03, 0, h - 0.25), (w / 2 - 0.03, 0, h - 0.25), 0.012, mat=m["metal"],
               segments=6)  # hanging rail
        P.box((w - 0.06, d - 0.04, 0.02), at=(0, 0, 0.45), mat=m["darkwood"])

    def leaf(s):
        def build(P):
            P.box((w / 2 - 0.01, 0.025, h - 0.14), at=(s * (w / 4 - 0.005), 0, 0), mat=m["wood"])
            P.box((w / 2 - 0.1, 0.01, h - 0.4), at=(s * (w / 4 - 0.005), -0.015, 0),
                  mat=m["darkwood"])
            P.box((0.02, 0.03, 0.15), at=(s * (w / 2 - 0.06), -0.025, 0), mat=m["handle"])
        return build

    p.part("Body", carcass)
    # Hinges at the outer edges; "FPH_Closet_001" is the door at +X.
    p.part("FPH_Closet_001", leaf(-1), at=(w / 2 - 0.005, -d / 2 - 0.0125, h / 2))
    p.part("FPH_Closet_002", leaf(1), at=(-w / 2 + 0.005, -d / 2 - 0.0125, h / 2))
    left_open, left_close = X.swing(105)
    X.open_close(p, {
        "FPH_Closet_001": ("closet", None, (left_open, left_close)),
        "FPH_Closet_002": ("closet2open", "closet2close", X.swing(-105)),
    })
