"""Dance floor, 4 m square: glowing tiles in four colours on a dark frame."""

from escmodels import materials as M
from escmodels import props as X


def build():
    m = X.mats()
    glow = [M.color(f"Glow{i}", c, roughness=0.3, emissive=c) for i, c in
            enumerate(((0.9, 0.2, 0.5), (0.2, 0.5, 0.95), (0.95, 0.8, 0.2), (0.3, 0.9, 0.4)))]
    p = X.Prop()

    def body(P):
        P.box((4.1, 4.1, 0.08), at=(0, 0, 0.04), mat=m["dark"])
        for i in range(8):
            for j in range(8):
                P.box((0.46, 0.46, 0.02), at=(-1.75 + i * 0.5, -1.75 + j * 0.5, 0.09),
                      mat=glow[(i * 3 + j * 5 + i * j) % 4])

    p.part("Body", body)
