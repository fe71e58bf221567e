"""The pupkin throwing knife: a small flat steel knife with a wrapped handle."""

from escmodels import hardsurface as H

PREVIEW = {"view": (-1.0, -0.3, 0.3)}


def build():
    m = H.gun_materials()
    wrap = H.M.color("Wrap", (0.5, 0.12, 0.1), roughness=0.8)
    w = H.Weapon("throwingknife")

    def body(P):
        P.box((0.012, 0.08, 0.018), at=(0, 0.02, 0), mat=wrap)
        P.prism([(-0.02, -0.011), (-0.02, 0.011), (-0.12, 0.004), (-0.14, 0.0), (-0.12, -0.004)],
                0.003, mat=m["steel"])

    w.part("Body", body)
    w.points(muzzle=(0, -0.14, 0), eject=(0, 0.06, 0))
    w.hands(right=((0, 0.02, 0), (0, 0, 0)))
    w.clips(H.thrown(w))
