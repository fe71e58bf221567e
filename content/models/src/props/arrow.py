"""Arrow for the bow: a 0.75 m shaft with a steel head and red fletching, tip along +Z in the file
(forward), its nock at the origin."""

from escmodels import materials as M
from escmodels import props as X


def build():
    shaft = M.color("Shaft", (0.6, 0.45, 0.28), roughness=0.7)
    tip = M.color("Head", M.PALETTE["steel"], roughness=0.3, metallic=0.8)
    fletch = M.color("Fletching", (0.8, 0.15, 0.1), roughness=0.8)
    p = X.Prop()

    def body(P):
        P.limb((0, 0, 0), (0, -0.7, 0), 0.004, mat=shaft, segments=6)
        P.cylinder(0.008, 0.04, at=(0, -0.72, 0), rot=(90, 0, 0), mat=tip, segments=6,
                   radius2=0.0005)
        for a in (0, 120, 240):
            P.box((0.0015, 0.07, 0.014), at=(0, -0.05, 0.009), rot=(0, a, 0), mat=fletch)

    p.part("Body", body)
