"""A cluster of three bottles (green, brown, clear) that stand on shelves and tables."""

from escmodels import materials as M
from escmodels import props as X


def build():
    p = X.Prop()
    colours = [M.color("GreenGlass", (0.16, 0.42, 0.2), roughness=0.1),
               M.color("BrownGlass", (0.4, 0.22, 0.08), roughness=0.1),
               M.color("ClearGlass", (0.75, 0.85, 0.85), roughness=0.05)]
    cork = M.color("Cork", (0.55, 0.38, 0.22), roughness=0.9)

    def body(P):
        for i, (x, y, hgt) in enumerate(((0, 0, 0.3), (0.08, 0.04, 0.26), (-0.06, 0.06, 0.32))):
            r = 0.033
            P.cylinder(r, hgt * 0.6, at=(x, y, hgt * 0.3), mat=colours[i], segments=8)
            P.cylinder(r, hgt * 0.15, at=(x, y, hgt * 0.675), mat=colours[i], segments=8,
                       radius2=0.012)
            P.cylinder(0.012, hgt * 0.22, at=(x, y, hgt * 0.86), mat=colours[i], segments=6)
            P.cylinder(0.011, 0.02, at=(x, y, hgt * 0.98), mat=cork, segments=6)

    p.part("Body", body)
