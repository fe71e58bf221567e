"""Bedside table with one drawer ("FPH_BedSideTable_001")."""

from escmodels import props as X

PREVIEW = {"poses": [("open", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, d, h = 0.45, 0.4, 0.55

    def carcass(P):
        P.box((w, d, 0.03), at=(0, 0, h - 0.015), mat=m["wood"])
        for s in (1, -1):
            P.box((0.025, d, h - 0.03), at=(s * (w / 2 - 0.0125), 0, (h - 0.03) / 2), mat=m["wood"])
        P.box((w - 0.05, 0.015, h - 0.03), at=(0, d / 2 - 0.01, (h - 0.03) / 2), mat=m["wood"])
        P.box((w - 0.05, d - 0.03, 0.02), at=(0, 0, 0.2), mat=m["wood"])

    p.part("Body", carcass)
    p.part("FPH_BedSideTable_001", X.drawer(m, w - 0.06, 0.18, d - 0.04),
           at=(0, -d / 2 + 0.01, h - 0.14))
    X.open_close(p, {"FPH_BedSideTable_001": ("FPH_BedsideTable_Open", "FPH_BedsideTable_Close",
                                              X.slide((0, -0.25, 0)))})
