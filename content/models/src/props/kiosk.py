"""Street kiosk, 2.4 m by 1.8 m: a counter window under a striped awning, a sign on top."""

from escmodels import materials as M
from escmodels import props as X
from escmodels import textures as T


def build():
    m = X.mats()
    awning = M.textured("Awning", T.stripes(64, (0.75, 0.15, 0.12), (0.92, 0.9, 0.85), count=8,
                                             horizontal=False))
    p = X.Prop()
    w, d, h = 2.4, 1.8, 2.5

    def body(P):
        P.box((w, d, 1.0), at=(0, 0, 0.5), mat=m["green"])
        P.box((w, d, 0.4), at=(0, 0, h - 0.2), mat=m["green"])
        for s in (1, -1):
            P.box((0.1, d, h), at=(s * (w / 2 - 0.05), 0, h / 2), mat=m["green"])
        P.box((w - 0.2, 0.05, h - 1.4), at=(0, d / 2 - 0.05, 1.7), mat=m["green"])
        P.box((w + 0.1, 0.5, 0.06), at=(0, -d / 2 - 0.1, 1.02), mat=m["wood"])  # counter
        P.box((w + 0.2, 0.9, 0.05), at=(0, -d / 2 - 0.3, h - 0.35), rot=(-18, 0, 0), mat=awning)
        P.box((w + 0.1, d + 0.1, 0.08), at=(0, 0, h + 0.04), mat=m["dark"])
        P.box((1.4, 0.1, 0.45), at=(0, 0, h + 0.3), mat=m["yellow"])  # sign
        for i in range(4):  # goods on the counter's shelf inside
            P.box((0.18, 0.15, 0.25), at=(-0.6 + i * 0.4, 0.3, 1.12),
                  mat=[m["red"], m["blue"], m["yellow"], m["white"]][i])

    p.part("Body", body)
