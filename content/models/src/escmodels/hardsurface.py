"""Weapons and props: a moving root, named parts, points, and the first-person clip set.

Weapon layout (Blender axes: the barrel points -Y, up is +Z, the weapon's right is -X): the grip
is at the origin; one top-level node "Weapon" carries everything so that whole-weapon motion in a
clip (raising, recoil, a reload tilt) moves the muzzle and ejection points too. Moving parts
(slide, magazine, bolt, string) are child nodes with their own tracks in the same clips.
"""

import math

from mathutils import Vector

from escmodels import anim
from escmodels import materials as M
from escmodels import textures as T
from escmodels.mesh import Parts, empty, euler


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


def arm_materials():
    """The player's skin and jacket sleeve, shared by every first-person weapon."""
    return {
        "skin": M.color("Skin", M.PALETTE["skin_light"], roughness=0.7),
        "sleeve": M.textured("Sleeve", T.grain(64, M.PALETTE["player_jacket"], seed=21)),
        "cuff": M.color("Cuff", (0.12, 0.2, 0.17), roughness=0.9),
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

    def hands(self, right=None, left=None):
        """First-person hands holding the weapon: "Arm.R" and "Arm.L", each a fist at a grip
        point (grip position, fist rotation in degrees) with its forearm running back and down
        out of view. They are parts like any other, so clips may move them (a reload's left hand).
        """
        mats = arm_materials()
        for side, grip in (("R", right), ("L", left)):
            if grip is None:
                continue
            at, rot = grip
            s = -1 if side == "R" else 1  # the weapon's right is -X

            def build(P, s=s, rot=rot):
                turn = euler(rot).to_3x3()

                def place(v):
                    return tuple(turn @ Vector(v))

                # Palm behind the grip, four curled fingers in front of it, the thumb on the
                # far side: the grip runs through the middle of the hand.
                P.box((0.05, 0.03, 0.085), at=place((0, 0.028, 0)), rot=rot, mat=mats["skin"])
                for i in range(4):
                    z = 0.03 - i * 0.02
                    P.box((0.046, 0.024, 0.018), at=place((0, -0.024, z)), rot=rot,
                          mat=mats["skin"])
                    P.box((0.046, 0.02, 0.016), at=place((s * 0.006, -0.002, z)), rot=rot,
                          mat=mats["skin"])
                P.box((0.02, 0.045, 0.02), at=place((-s * 0.03, -0.005, 0.035)), rot=rot,
                      mat=mats["skin"])  # thumb
                wrist = Vector(place((0, 0.04, -0.01)))
                back = Vector((s * 0.28, 1.0, -0.42)).normalized()
                P.limb(wrist, wrist + back * 0.12, 0.024, 0.028, mat=mats["skin"], segments=8)
                P.limb(wrist + back * 0.11, wrist + back * 0.42, 0.038, 0.046, mat=mats["sleeve"],
                       segments=8)
                P.limb(wrist + back * 0.1, wrist + back * 0.13, 0.041, 0.041, mat=mats["cuff"],
                       segments=8)

            self.part(f"Arm.{side}", build, at=at)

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


def firearm(w, reload_frames=40, magazine="Magazine", bolt=None, bolt_travel=0.06, pistol=False,
            fire_frames=5, kick=(0.03, 5), left_hand=True):
    """The clip set of a magazine-fed firearm: "Ready", "Fire" (recoil, the bolt or slide cycles),
    "Reload" (tilt, magazine out and in, the left hand fetches it, the bolt is worked), "Neutral",
    "Melee" and the sprint pose."""
    still = anim.still
    f = reload_frames
    mag_out = (0.02, 0.03, -0.3)
    clips = {
        "Ready": {"Weapon": ready(12)},
        "Fire": {"Weapon": recoil(fire_frames, back=kick[0], lift=kick[1])},
        "Reload": {"Weapon": reload_tilt(f, roll=-25 if pistol else 28, pitch=18 if pistol else 12)},
        "Neutral": {"Weapon": neutral()},
        "Melee": {"Weapon": quick_melee(12)},
        ("PistolSprinting" if pistol else "RifleSprinting"): {"Weapon": sprint(pistol)},
    }
    if magazine:
        clips["Reload"][magazine] = [still(0), still(int(f * 0.2)),
                                     (int(f * 0.35), mag_out, (-20, 0, 0)),
                                     (int(f * 0.55), mag_out, (-20, 0, 0)),
                                     (int(f * 0.75), (0, 0, 0), (0, 0, 0)), still(f)]
        if left_hand and "Arm.L" in w.parts:
            hand = w.parts["Arm.L"].location
            mag = w.parts[magazine].location
            to_mag = tuple(mag[i] - hand[i] for i in range(3))
            below = tuple(to_mag[i] + mag_out[i] for i in range(3))
            clips["Reload"]["Arm.L"] = [still(0), (int(f * 0.3), to_mag, (0, 0, 0)),
                                        (int(f * 0.45), below, (0, 0, 0)),
                                        (int(f * 0.75), to_mag, (0, 0, 0)),
                                        (int(f * 0.9), (0, 0, 0), (0, 0, 0)), still(f)]
    if bolt:
        back = (0, bolt_travel, 0)
        clips["Fire"][bolt] = [still(0), (1, back, (0, 0, 0)), still(min(4, fire_frames)),
                               still(fire_frames)]
        clips["Reload"][bolt] = [still(0), still(int(f * 0.82)), (int(f * 0.88), back, (0, 0, 0)),
                                 still(int(f * 0.94)), still(f)]
        clips["Ready"][bolt] = [still(0), still(6), (8, back, (0, 0, 0)), still(11), still(12)]
    return clips


def melee(w, pistol=True):
    """The clip set of a melee weapon: "Ready", the two swings, a quick "Melee" stab, "Neutral"
    and the sprint pose."""
    return {
        "Ready": {"Weapon": ready(10)},
        "MeleeSwingLeft": {"Weapon": swing(right=False)},
        "MeleeSwingRight": {"Weapon": swing(right=True)},
        "Melee": {"Weapon": [anim.still(0), (3, (0.0, -0.2, 0.02), (-10, 0, 0)), anim.still(10)]},
        "Fire": {"Weapon": swing(right=True)},
        "Neutral": {"Weapon": neutral()},
        ("PistolSprinting" if pistol else "RifleSprinting"): {"Weapon": sprint(pistol)},
    }


def thrown(w, frames=14):
    """Things thrown from the hand (grenade, bottle, throwing knife): "Ready", "Pull" (the arm
    draws back), "Fire" (the throw), "Neutral" and the sprint pose."""
    # The wind-up lifts the hand a little up, right and back with the thing tipped back over the
    # wrist: the forearm points down and out of the view. (Pitched forward, it swings up into the
    # eye and fills the screen.)
    back, cocked = (-0.04, 0.08, 0.06), (-25, 0, -15)
    return {
        "Ready": {"Weapon": ready(10)},
        "Pull": {"Weapon": [anim.still(0), (8, back, cocked)]},
        "Fire": {"Weapon": [(0, back, cocked), (4, (0, -0.3, 0.05), (-40, 0, 10)),
                            (8, (0, 0.05, -0.25), (-60, 0, 0)), (frames, (0, 0, 0), (0, 0, 0))]},
        "Neutral": {"Weapon": neutral()},
        "PistolSprinting": {"Weapon": sprint(True)},
    }
