"""Kitchen cabinet with two doors: "DoorCabinet01" on the right, "DoorCabinet02" on the left."""

from escmodels import props as X

PREVIEW = {"poses": [("open", 1.0)]}


def build():
    m = X.mats()
    p = X.Prop()
    w, d, h = 0.8, 0.5, 0.9

    def carcass(P):
        P.box((w + 0.02, d + 0.02, 0.04), at=(0, 0, h - 0.02), mat=m["concrete"])  # worktop
        P.box((w, d - 0.03, 0.08), at=(0, 0.015, 0.04), mat=m["dark"])
        for s in (1, -1):
            P.box((0.02, d, h - 0.12), at=(s * (w / 2 - 0.01), 0, h / 2 + 0.02), mat=m["white"])
        P.box((w, 0.02, h - 0.12), at=(0, d / 2 - 0.01, h / 2 + 0.02), mat=m["white"])
        P.box((w - 0.04, d - 0.04, 0.02), at=(0, 0, h / 2), mat=m["white"])  # shelf

    def leaf(s):
        def build(P):
            P.box((w / 2 - 0.01, 0.02, h - 0.14), at=(s * (w / 4 - 0.005), 0, 0), mat=m["white"])
            P.box((0.015, 0.02, 0.12), at=(s * (w / 2 - 0.05), -0.02, 0.2), mat=m["handle"])
        return build

    p.part("Body", carcass)
    # Each door's origin is its hinge at the outer edge; "s" points from hinge to the middle.
    # Right and left as seen from the front (the right door is at +X).
    p.part("DoorCabinet01", leaf(-1), at=(w / 2 - 0.005, -d / 2 - 0.01, h / 2 + 0.02))
    p.part("DoorCabinet02", leaf(1), at=(-w / 2 + 0.005, -d / 2 - 0.01, h / 2 + 0.02))
    X.open_close(p, {
        "DoorCabinet01": ("Cabinetrightopen", "Cabinetrightclose", X.swing(100)),
        "DoorCabinet02": ("Cabinetleftopen", "Cabinetleftclose", X.swing(-100)),
    })
