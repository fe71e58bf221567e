"""Mystery box: a dark wooden chest with glowing question marks; its "Lid" opens in "boxopen"."""

from escmodels import props as X
from escmodels.anim import still

PREVIEW = {"poses": [("boxopen", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, d, h = 1.2, 0.5, 0.5

    def body(P):
        P.box((w, d, h), at=(0, 0, h / 2), mat=m["darkwood"])
        for s in (1, -1):
            P.box((0.06, d + 0.02, h + 0.01), at=(s * (w / 2 - 0.1), 0, h / 2), mat=m["metal"])
        for x in (-0.25, 0.25):  # question marks, drawn in blocks
            for dx, dz, sx, sz in ((0, 0.12, 0.12, 0.03), (0.045, 0.08, 0.03, 0.08),
                                   (0, 0.035, 0.03, 0.06), (0, -0.05, 0.03, 0.03)):
                P.box((sx, 0.01, sz), at=(x + dx, -d / 2 - 0.005, h / 2 + dz), mat=m["light"])

    def lid(P):
        P.box((w, d, 0.1), at=(0, -d / 2, 0.05), mat=m["darkwood"])
        for s in (1, -1):
            P.box((0.06, d + 0.02, 0.11), at=(s * (w / 2 - 0.1), -d / 2, 0.05), mat=m["metal"])

    p.part("Body", body)
    p.part("Lid", lid, at=(0, d / 2, h))  # hinged at the back edge
    p.clips({"boxopen": {"Lid": [still(0), (10, (0, 0, 0.15), (0, 0, 0)),
                                 (30, (0, 0, 0.15), (-110, 0, 0))]}})
