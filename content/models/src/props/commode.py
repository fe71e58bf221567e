"""Chest of three drawers ("FPH_Commode_001" at the top to "_003"), each with its own clips."""

from escmodels import props as X

PREVIEW = {"poses": [("FPH_Commode_Open02", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, d, h = 0.9, 0.45, 0.85

    def carcass(P):
        P.box((w, d, 0.03), at=(0, 0, h - 0.015), mat=m["darkwood"])
        P.box((w - 0.02, d - 0.02, 0.06), at=(0, 0, 0.03), mat=m["darkwood"])
        for s in (1, -1):
            P.box((0.025, d - 0.02, h - 0.03), at=(s * (w / 2 - 0.0225), 0, (h - 0.03) / 2),
                  mat=m["darkwood"])
        P.box((w - 0.05, 0.015, h - 0.09), at=(0, d / 2 - 0.02, h / 2), mat=m["darkwood"])

    p.part("Body", carcass)
    named = {}
    for i in range(3):
        z = h - 0.16 - i * 0.24
        name = f"FPH_Commode_00{i + 1}"
        p.part(name, X.drawer(m, w - 0.06, 0.22, d - 0.04), at=(0, -d / 2 + 0.01, z))
        named[name] = (f"FPH_Commode_Open0{i + 1}", f"FPH_Commode_Close0{i + 1}",
                       X.slide((0, -0.3, 0)))
    X.open_close(p, named)
