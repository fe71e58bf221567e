"""Football: a 0.22 m ball of white and black patches."""

from escmodels import materials as M
from escmodels import props as X
from escmodels import textures as T


def build():
    p = X.Prop()
    mat = M.textured("Ball", T.tiles(64, (0.95, 0.95, 0.95), (0.08, 0.08, 0.08), count=4))

    def body(P):
        P.sphere(0.11, at=(0, 0, 0.11), mat=mat, segments=12, rings=8)

    p.part("Body", body, uv_scale=0.11)
