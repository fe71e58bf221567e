"""The pupkin bottle: a green glass bottle with a label, thrown to smash."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.3, 0.3)}


def build():
    glass = H.M.color("Glass", (0.16, 0.42, 0.2), roughness=0.1, metallic=0.1)
    label = H.M.textured("Label", H.T.stripes(64, (0.9, 0.8, 0.4), (0.75, 0.2, 0.12), count=3))
    cork = H.M.color("Cork", (0.55, 0.38, 0.22), roughness=0.9)
    w = H.Weapon("bottle")

    def body(P):
        P.cylinder(0.033, 0.17, at=(0, 0, 0.0), mat=glass, segments=10)
        P.cylinder(0.034, 0.07, at=(0, 0, -0.01), mat=label, segments=10)
        P.cylinder(0.033, 0.05, at=(0, 0, 0.11), mat=glass, segments=10, radius2=0.013)
        P.cylinder(0.013, 0.07, at=(0, 0, 0.17), mat=glass, segments=8)
        P.cylinder(0.011, 0.02, at=(0, 0, 0.213), mat=cork, segments=8)

    w.part("Body", body)
    w.points(muzzle=(0, 0, 0.05), eject=(0, 0, 0.22))
    w.hands(right=((0, 0.0, 0.02), (0, 0, 0)))
    w.clips(H.thrown(w))
