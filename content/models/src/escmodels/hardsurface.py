"""Weapons and props: a moving root, named parts, points, and the first-person clip set.

Weapon layout (Blender axes: the barrel points -Y, up is +Z, the weapon's right is -X): the grip
is at the origin; one top-level node "Weapon" carries everything so that whole-weapon motion in a
clip (raising, recoil, a reload tilt) moves the muzzle and ejection points too. Moving parts
(slide, magazine, bolt, string) are child nodes with their own tracks in the same clips.
"""

import bpy

from escmodels import anim
from escmodels import materials as M
from escmodels import textures as T
from escmodels.mesh import Parts, empty


def gun_materials():
    return {
        "metal": M.textured("Gunmetal", T.metal(64, M.PALETTE["gunmetal"], seed=41), roughness=0.45,
                            metallic=0.7),
        "steel": M.color("Steel", M.PALETTE["steel"], roughness=0.35, metallic=0.8),
        "wood": M.textured("GunWood", T.wood(64, M.PALETTE["wood_gun"], seed=42), roughness=0.6),
        "polymer": M.textured("Polymer", T.grain(64, M.PALETTE["polymer"], seed=43, contrast=0.3),
                              roughness=0.7),
        "dark": M.color("Dark", (0.05, 0.05, 0.05), roughness=0.6),
        "glass": M.color("Lens", (0.15, 0.35, 0.45), roughness=0.1, metallic=0.2),
    }


class Weapon:
    """A weapon under construction: `root` is the "Weapon" node; parts are built with Parts."""

    def __init__(self, name):
        self.name = name
        self.root = empty("Weapon")
        self.parts = {}

    def part(self, name, build, at=(0, 0, 0), parent=None, uv_scale=0.25):
        P = Parts(uv_scale)
        build(P)
        ob = P.object(name, parent or self.root)
        ob.location = at
        self.parts[name] = ob
        return ob

    def point(self, name, at, parent=None):
        return empty(name, at=at, parent=parent or self.root)

    def points(self, muzzle, eject):
        self.point("Muzzle", muzzle)
        self.point("ShellEject", eject)

    def clips(self, clips):
        """clips: {clip name: {part name or "Weapon": [(frame, loc, rot), ...]}}. Every part
        that moves in any clip is keyed in every clip (at rest where the clip leaves it alone)."""
        movers = {"Weapon"} | {p for tracks in clips.values() for p in tracks}
        for name, tracks in clips.items():
            last = max(keys[-1][0] for keys in tracks.values())
            full = {}
            for mover in sorted(movers):
                ob = self.root if mover == "Weapon" else self.parts[mover]
                full[ob] = tracks.get(mover, [anim.still(0), anim.still(last)])
            anim.object_clip(name, full)


# ---- shared first-person motions of the whole weapon -------------------------------------------
def ready(frames=12, drop=0.18, tilt=-50):
    return [(0, (0, 0.05, -drop), (tilt, 0, 15)), (frames, (0, 0, 0), (0, 0, 0))]


def recoil(frames=6, back=0.03, lift=6):
    return [anim.still(0), (1, (0, back, 0.005), (lift, 0, 0)), (frames, (0, 0, 0), (0, 0, 0))]


def reload_tilt(frames, roll=30, pitch=12):
    f = frames
    return [anim.still(0), (int(f * 0.2), (0.02, 0.02, -0.03), (pitch, roll, 0)),
            (int(f * 0.8), (0.02, 0.02, -0.03), (pitch, roll, 0)), (f, (0, 0, 0), (0, 0, 0))]


def quick_melee(frames=10):
    """A butt-stroke: the weapon thrusts forward and left."""
    return [anim.still(0), (3, (0.05, -0.15, 0.03), (10, 0, -25)), (frames, (0, 0, 0), (0, 0, 0))]


def sprint(pistol=False):
    """The lowered pose while sprinting (a one-frame pose the game plays forwards and back)."""
    if pistol:
        return [anim.still(0), (10, (0.0, 0.05, -0.08), (-35, 0, -10))]
    return [anim.still(0), (10, (0.06, 0.0, -0.06), (-20, -25, 40))]


def neutral():
    return [anim.still(0), anim.still(1)]


def swing(right, frames=14):
    """A melee swing across the view: from the raised right (or left) to the low other side."""
    s = 1 if right else -1
    return [(0, (s * -0.12, 0.05, 0.08), (20, 0, s * -40)),
            (4, (s * -0.15, 0.08, 0.12), (30, 0, s * -60)),
            (8, (s * 0.15, -0.2, -0.05), (-30, 0, s * 50)),
            (frames, (0, 0, 0), (0, 0, 0))]
