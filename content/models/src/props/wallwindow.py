"""Wall piece with a window: 4 m long, 2.8 m high, 0.2 m thick; brick outside (-Y), plaster
inside, a 1.2 m by 1.2 m window with a frame and glass, its sill at 0.9 m."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()
    w, h, t = 4.0, 2.8, 0.2
    ww, wh, sill = 1.2, 1.2, 0.9

    def wall(P):
        for face, mat, y in (("out", m["bricks"], -t / 4), ("in", m["plaster"], t / 4)):
            P.box((w, t / 2, sill), at=(0, y, sill / 2), mat=mat)
            top = h - sill - wh
            P.box((w, t / 2, top), at=(0, y, h - top / 2), mat=mat)
            side = (w - ww) / 2
            for s in (1, -1):
                P.box((side, t / 2, wh), at=(s * (ww / 2 + side / 2), y, sill + wh / 2), mat=mat)

    def window(P):
        for s in (1, -1):
            P.box((0.06, 0.08, wh), at=(s * (ww / 2 - 0.03), 0, 0), mat=m["white"])
            P.box((ww, 0.08, 0.06), at=(0, 0, s * (wh / 2 - 0.03)), mat=m["white"])
        P.box((0.04, 0.06, wh), at=(0, 0, 0), mat=m["white"])
        P.box((ww - 0.1, 0.01, wh - 0.1), at=(0, 0, 0), mat=m["glass"])
        P.box((ww + 0.1, 0.12, 0.04), at=(0, -0.08, -wh / 2 - 0.02), mat=m["concrete"])

    p.part("Wall", wall, uv_scale=1.0)
    p.part("Window", window, at=(0, 0, sill + wh / 2))
