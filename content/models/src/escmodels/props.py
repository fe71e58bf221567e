"""Props and map pieces: top-level named parts, hinged leaves and sliding drawers, their clips.

Props stand on z = 0 with their front towards -Y (glTF +Z). Moving parts are top-level nodes, so
a game object's animation component (on the model's object) moves its children by name: a drawer
named "FPH_Commode_001" is a child of the object that plays "FPH_Commode_Open01". Every moving
part is keyed in every clip of the prop.
"""

from escmodels import anim
from escmodels import materials as M
from escmodels import textures as T
from escmodels.mesh import Parts, empty


def mats():
    """The shared furniture and building materials."""
    return {
        "wood": M.textured("Wood", T.wood(64, M.PALETTE["wood_light"], seed=201)),
        "darkwood": M.textured("DarkWood", T.wood(64, M.PALETTE["wood_dark"], seed=202)),
        "planks": M.textured("Planks", T.wood(64, (0.55, 0.38, 0.22), seed=203, contrast=0.45)),
        "metal": M.textured("Metal", T.metal(64, (0.55, 0.56, 0.58), seed=204), roughness=0.45,
                            metallic=0.7),
        "rusty": M.textured("Rusty", T.rust(64, (0.3, 0.32, 0.34), seed=205), roughness=0.6,
                            metallic=0.4),
        "dark": M.color("Dark", (0.08, 0.08, 0.09), roughness=0.6),
        "white": M.color("White", (0.88, 0.88, 0.85), roughness=0.5),
        "handle": M.color("Handle", (0.75, 0.65, 0.35), roughness=0.3, metallic=0.8),
        "fabric_red": M.textured("FabricRed", T.grain(64, (0.55, 0.14, 0.12), seed=206)),
        "fabric_blue": M.textured("FabricBlue", T.grain(64, (0.2, 0.3, 0.5), seed=207)),
        "fabric_green": M.textured("FabricGreen", T.grain(64, (0.25, 0.4, 0.25), seed=208)),
        "linen": M.textured("Linen", T.grain(64, (0.86, 0.85, 0.8), seed=209, contrast=0.08)),
        "plaster": M.textured("Plaster", T.grain(64, (0.82, 0.78, 0.7), seed=210, contrast=0.1)),
        "bricks": M.textured("Bricks", T.bricks(128, (0.58, 0.28, 0.2))),
        "tiles": M.textured("Tiles", T.tiles(64, (0.85, 0.85, 0.82), (0.3, 0.45, 0.55))),
        "concrete": M.textured("Concrete", T.grain(64, (0.55, 0.55, 0.53), seed=211,
                                                   contrast=0.25)),
        "grass": M.textured("Grass", T.grain(64, (0.3, 0.5, 0.2), seed=212, contrast=0.3)),
        "leaves": M.textured("Leaves", T.grain(64, (0.22, 0.45, 0.18), seed=213, contrast=0.35)),
        "pine": M.textured("Pine", T.grain(64, (0.12, 0.32, 0.16), seed=214, contrast=0.3)),
        "bark": M.textured("Bark", T.wood(64, (0.35, 0.24, 0.15), seed=215, contrast=0.5)),
        "red": M.color("RedPaint", (0.7, 0.12, 0.1), roughness=0.5),
        "yellow": M.color("YellowPaint", (0.9, 0.72, 0.15), roughness=0.5),
        "blue": M.color("BluePaint", (0.15, 0.35, 0.7), roughness=0.5),
        "green": M.color("GreenPaint", (0.2, 0.5, 0.25), roughness=0.5),
        "glass": M.color("Glass", (0.6, 0.75, 0.85), roughness=0.1, alpha=0.4),
        "light": M.color("LampGlow", (1.0, 0.95, 0.8), roughness=0.3, emissive=(1.0, 0.9, 0.65)),
        "water": M.color("Water", (0.2, 0.5, 0.7), roughness=0.05, alpha=0.6),
        "cash": M.textured("Cash", T.stripes(64, (0.45, 0.65, 0.4), (0.3, 0.5, 0.3), count=6)),
    }


class Prop:
    def __init__(self):
        self.parts = {}

    def part(self, name, build, at=(0, 0, 0), parent=None, uv_scale=0.5):
        P = Parts(uv_scale)
        build(P)
        ob = P.object(name, parent)
        ob.location = at
        self.parts[name] = ob
        return ob

    def point(self, name, at, parent=None):
        return empty(name, at=at, parent=parent)

    def clips(self, clips):
        """clips: {clip: {part: keys}} as for weapons; every moving part is keyed in every clip."""
        movers = {p for tracks in clips.values() for p in tracks}
        for name, tracks in clips.items():
            last = max(keys[-1][0] for keys in tracks.values())
            full = {self.parts[m]: tracks.get(m, [anim.still(0), anim.still(last)])
                    for m in sorted(movers)}
            anim.object_clip(name, full)


def slide(offset, frames=12):
    """Keys of a drawer opening by `offset` (and the closing keys)."""
    return ([anim.still(0), (frames, offset, (0, 0, 0))],
            [(0, offset, (0, 0, 0)), (frames, (0, 0, 0), (0, 0, 0))])


def swing(degrees, frames=18):
    """Keys of a leaf turning about its own origin (the hinge) by `degrees` about Z."""
    return ([anim.still(0), (frames, (0, 0, 0), (0, 0, degrees))],
            [(0, (0, 0, 0), (0, 0, degrees)), (frames, (0, 0, 0), (0, 0, 0))])


def open_close(prop, named, all_open="open", all_close="close"):
    """Clips from {part: (open clip name, close clip name, (open keys, close keys))}: each named
    pair, plus "open" and "close" moving every part together."""
    clips = {}
    both_open, both_close = {}, {}
    for part, (open_name, close_name, (o, c)) in named.items():
        if open_name:
            clips[open_name] = {part: o}
        if close_name:
            clips[close_name] = {part: c}
        both_open[part] = o
        both_close[part] = c
    clips[all_open] = both_open
    clips[all_close] = both_close
    prop.clips(clips)


def drawer(m, width, height, depth, front="wood", knob=True):
    """A drawer: its front at the part's origin (facing -Y) and its box behind."""

    def build(P):
        P.box((width, 0.02, height), at=(0, 0, 0), mat=m[front])
        P.box((width - 0.04, depth - 0.03, 0.012), at=(0, depth / 2, -height / 2 + 0.02),
              mat=m["wood"])
        for s in (1, -1):
            P.box((0.012, depth - 0.03, height - 0.04), at=(s * (width / 2 - 0.03), depth / 2,
                                                             0), mat=m["wood"])
        if knob:
            P.box((0.08, 0.02, 0.015), at=(0, -0.02, 0), mat=m["handle"])

    return build
