"""Bedside table with two drawers: "FPH_BedSideTableTwo_001" (up) and "_002" (down)."""

from escmodels import props as X

PREVIEW = {"poses": [("FPH_BedsideTable2down_Open", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, d, h = 0.5, 0.42, 0.6

    def carcass(P):
        P.box((w, d, 0.03), at=(0, 0, h - 0.015), mat=m["darkwood"])
        P.box((w, d, 0.05), at=(0, 0, 0.025), mat=m["darkwood"])
        for s in (1, -1):
            P.box((0.025, d, h - 0.08), at=(s * (w / 2 - 0.0125), 0, h / 2), mat=m["darkwood"])
        P.box((w - 0.05, 0.015, h - 0.08), at=(0, d / 2 - 0.01, h / 2), mat=m["darkwood"])

    p.part("Body", carcass)
    p.part("FPH_BedSideTableTwo_001", X.drawer(m, w - 0.06, 0.22, d - 0.04),
           at=(0, -d / 2 + 0.01, h - 0.155))
    p.part("FPH_BedSideTableTwo_002", X.drawer(m, w - 0.06, 0.22, d - 0.04),
           at=(0, -d / 2 + 0.01, h - 0.395))
    X.open_close(p, {
        "FPH_BedSideTableTwo_001": ("FPH_BedsideTable2up_Open", "FPH_BedsideTable2up_Close",
                                    X.slide((0, -0.26, 0))),
        "FPH_BedSideTableTwo_002": ("FPH_BedsideTable2down_Open", "FPH_BedsideTable2down_Close",
                                    X.slide((0, -0.26, 0))),
    })
