"""The humanoid: one skeleton for every character, a body built from low-poly parts, and looks.

Blender's axes here: +Z up, the character faces -Y, its left side is +X (the exporter turns this
into glTF's +Y up, facing +Z). Feet stand on z = 0. Bones point along their limb; each body part
is weighted fully to one bone, with joint caps so that bent knees and elbows show no gaps.
"""

import math
from dataclasses import dataclass, field

import bpy
from mathutils import Matrix, Vector

from escmodels import materials as M
from escmodels import textures as T
from escmodels.mesh import Parts

from escmodels.skeleton import BONE_NAMES, BONES, JOINTS  # noqa: F401 (clips import them here)


@dataclass
class Proportions:
    """Sizes in metres. Joint heights are fractions of `height`, so one set of ratios gives
    consistent adults; the kid and the robot change the ratios they need."""

    height: float = 1.75
    shoulder: float = 0.105  # half the distance between the shoulder joints / height
    hip: float = 0.052  # half the distance between the hip joints / height
    head: float = 0.145  # head height / height
    arm: float = 0.031  # upper arm radius / height
    leg: float = 0.046  # thigh radius / height
    chest_width: float = 0.21  # / height
    chest_depth: float = 0.13  # / height
    waist: float = 0.85  # waist width relative to the chest
    belly: float = 0.0  # extra belly depth / height
    leg_length: float = 0.50  # hip joint height / height
    arm_length: float = 0.36  # shoulder to finger tips / height
    neck: float = 0.035  # neck length / height
    hunch: float = 0.0  # chest set forward (m), for the old and the dead


class Dims:
    """Joint positions of a set of proportions, in metres (Blender axes)."""

    def __init__(self, p: Proportions):
        h = p.height
        self.p = p
        self.h = h
        self.hip_z = p.leg_length * h
        self.knee_z = self.hip_z * 0.54
        self.ankle_z = 0.05 * h
        self.head_top = h
        self.head_base = h - p.head * h
        self.neck_z = self.head_base - p.neck * h
        self.shoulder_z = self.neck_z - 0.01 * h
        self.root_z = self.hip_z + 0.03 * h
        self.spine_z = self.hip_z + 0.09 * h
        self.chest_z = self.spine_z + 0.11 * h
        self.shoulder_x = p.shoulder * h
        self.hip_x = p.hip * h
        arm = p.arm_length * h
        self.elbow_z = self.shoulder_z - 0.44 * arm
        self.wrist_z = self.elbow_z - 0.38 * arm
        self.finger_z = self.wrist_z - 0.18 * arm
        self.elbow_x = self.shoulder_x + 0.012 * h
        self.wrist_x = self.shoulder_x + 0.018 * h
        self.foot_len = 0.15 * h
        self.arm_r = p.arm * h
        self.leg_r = p.leg * h
        self.thigh = self.hip_z - self.knee_z
        self.shin = self.knee_z - self.ankle_z
        self.hunch = p.hunch

    def joints(self):
        """Bone head and tail positions."""
        hx, sx, ex, wx = self.hip_x, self.shoulder_x, self.elbow_x, self.wrist_x
        j = {
            "Hips": ((0, 0, self.root_z - 0.06 * self.h), (0, 0, self.root_z)),
            "Spine": ((0, 0, self.root_z), (0, -self.hunch * 0.4, self.chest_z)),
            "Chest": ((0, -self.hunch * 0.4, self.chest_z), (0, -self.hunch, self.neck_z)),
            "Neck": ((0, -self.hunch, self.neck_z), (0, -self.hunch * 1.2, self.head_base)),
            "Head": ((0, -self.hunch * 1.2, self.head_base), (0, -self.hunch * 1.2, self.head_top)),
        }
        for s, side in ((1, "L"), (-1, "R")):
            y = -self.hunch
            j[f"Shoulder.{side}"] = ((s * 0.02 * self.h, y, self.shoulder_z), (s * sx, y, self.shoulder_z))
            j[f"UpperArm.{side}"] = ((s * sx, y, self.shoulder_z), (s * ex, y, self.elbow_z))
            j[f"LowerArm.{side}"] = ((s * ex, y, self.elbow_z), (s * wx, y, self.wrist_z))
            j[f"Hand.{side}"] = ((s * wx, y, self.wrist_z), (s * wx, y, self.finger_z))
            j[f"UpperLeg.{side}"] = ((s * hx, 0, self.hip_z), (s * hx, 0, self.knee_z))
            j[f"LowerLeg.{side}"] = ((s * hx, 0, self.knee_z), (s * hx, 0, self.ankle_z))
            j[f"Foot.{side}"] = ((s * hx, 0, self.ankle_z), (s * hx, -self.foot_len * 0.75, 0.012 * self.h))
        return j


def armature(dims, extra=()):
    """The "Armature" object with the shared bones (and `extra` (name, parent, head, tail))."""
    data = bpy.data.armatures.new("Armature")
    arm = bpy.data.objects.new("Armature", data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    joints = dims.joints()
    for name, parent in BONES:
        head, tail = joints[name]
        eb = data.edit_bones.new(name)
        eb.head, eb.tail = head, tail
        # Rolls chosen so that each bone's local X points to the character's left: clips are
        # keyed in the armature's axes (see anim.py), so this only keeps the file tidy.
        eb.align_roll(Vector((0, -1, 0)) if abs(eb.vector.z) > abs(eb.vector.y) else Vector((0, 0, 1)))
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = False
    for name, parent, head, tail in extra:
        eb = data.edit_bones.new(name)
        eb.head, eb.tail = head, tail
        eb.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def bind(mesh_ob, arm):
    """Skins a mesh whose vertex groups are bone names to the armature."""
    mesh_ob.parent = arm
    mod = mesh_ob.modifiers.new("Armature", "ARMATURE")
    mod.object = arm


def attach(ob, arm, bone, world):
    """Parents `ob` to `bone` so that it sits at the armature-space matrix `world` at rest."""
    ob.parent = arm
    ob.parent_type = "BONE"
    ob.parent_bone = bone
    b = arm.data.bones[bone]
    tail = arm.matrix_world @ b.matrix_local @ Matrix.Translation((0, b.length, 0))
    ob.matrix_parent_inverse = Matrix.Identity(4)
    ob.matrix_basis = tail.inverted() @ world


# ---- looks --------------------------------------------------------------------------------------
@dataclass
class Look:
    skin: tuple = M.PALETTE["skin_mid"]
    shirt: tuple = M.PALETTE["cloth_blue"]
    pants: tuple = M.PALETTE["denim"]
    shoes: tuple = M.PALETTE["shoe"]
    hair: tuple = M.PALETTE["hair_brown"]
    eyes: tuple = M.PALETTE["eye"]
    eye_glow: bool = False
    hair_style: str = "short"  # short, long, bun, bald, cap, helmet, mohawk
    hat: tuple = M.PALETTE["cloth_olive"]
    sleeves: str = "long"  # long, short, none
    skirt: bool = False
    skirt_color: tuple = M.PALETTE["cloth_purple"]
    shorts: bool = False  # bare shins
    shape: str = "round"  # round limbs, or box for the robot
    texture: str = "grain"  # grain, camo, rotten, metal, stripes (of the shirt)
    camo: tuple = ()  # the colours of camo or stripes
    torn: bool = False  # ragged cuffs and a torn shirt (zombies)
    extras: list = field(default_factory=list)  # functions (parts, dims, mats) adding parts


def _cloth(name, color, look, seed):
    if look.texture == "stripes" and name != "Shirt":
        return M.textured(name, T.grain(64, color, seed=seed))
    if look.texture == "camo" and look.camo:
        return M.textured(name, T.camo(64, look.camo, seed=seed))
    if look.texture == "rotten":
        return M.textured(name, T.rust(64, color, M.PALETTE["blood"], seed=seed, amount=0.22))
    if look.texture == "stripes" and look.camo:
        return M.textured(name, T.stripes(64, look.camo[0], look.camo[1], count=6))
    if look.texture == "metal":
        return M.textured(name, T.metal(64, color, seed=seed), roughness=0.45, metallic=0.6)
    return M.textured(name, T.grain(64, color, seed=seed))


def materials_for(look):
    mats = {
        "skin": (M.textured("Skin", T.rust(64, look.skin, M.PALETTE["blood"], seed=11, amount=0.12))
                 if look.texture == "rotten" else M.color("Skin", look.skin, roughness=0.7)),
        "shirt": _cloth("Shirt", look.shirt, look, 21),
        "pants": _cloth("Pants", look.pants, look, 31),
        "shoes": M.color("Shoes", look.shoes, roughness=0.6),
        "hair": M.color("Hair", look.hair, roughness=0.9),
        "hat": M.color("Hat", look.hat, roughness=0.8),
        "eyes": M.color("Eyes", look.eyes, roughness=0.3,
                        emissive=look.eyes if look.eye_glow else None),
        "dark": M.color("Dark", (0.08, 0.07, 0.07), roughness=0.6),
    }
    if look.skirt:
        mats["skirt"] = _cloth("Skirt", look.skirt_color, look, 51)
    mats["apron"] = M.textured("Apron", T.tiles(64, (0.9, 0.88, 0.82), (0.75, 0.35, 0.4), count=8))
    return mats


def body(dims, look, name="Body"):
    """The body mesh (not yet bound): returns (Parts, mats) so callers may add more before
    `Parts.object`."""
    mats = materials_for(look)
    P = Parts(uv_scale=0.35)
    j = dims.joints()
    h = dims.h
    p = dims.p
    box_limbs = look.shape == "box"
    seg = 6 if box_limbs else 8

    def limb(bone, r0, r1, mat, grow=0.0):
        head, tail = (Vector(v) for v in j[bone])
        d = (tail - head).normalized()
        a, b = head - d * grow, tail + d * grow
        if box_limbs:
            P.limb(a, b, r0 * 1.25, r1 * 1.25, mat=mat, bone=bone, segments=4)
        else:
            P.limb(a, b, r0, r1, mat=mat, bone=bone, segments=seg)

    def cap(bone, r, mat, at=None):
        head = Vector(at if at is not None else j[bone][0])
        if box_limbs:
            P.box((2 * r, 2 * r, 2 * r), at=head, mat=mat, bone=bone)
        else:
            P.sphere(r, at=head, mat=mat, bone=bone, segments=8, rings=5)

    cw, cd = p.chest_width * h, p.chest_depth * h
    hunch = dims.hunch
    # Torso: pelvis, belly and chest as tapered boxes.
    P.box((cw * p.waist * 1.02, cd * 0.95, 0.12 * h), at=(0, 0, dims.hip_z + 0.025 * h),
          mat=mats["pants"], bone="Hips", taper=0.95)
    P.box((cw * p.waist, cd * 0.92 + p.belly * h, dims.chest_z - dims.root_z + 0.02 * h),
          at=(0, -hunch * 0.2 - p.belly * h * 0.5, (dims.root_z + dims.chest_z) / 2),
          mat=mats["shirt"], bone="Spine", taper=1.08)
    P.box((cw, cd, dims.neck_z - dims.chest_z + 0.015 * h),
          at=(0, -hunch * 0.7, (dims.chest_z + dims.neck_z) / 2 - 0.005 * h), mat=mats["shirt"],
          bone="Chest", taper=1.05 if look.shape == "box" else 1.12)
    if look.torn:
        # A ragged hem: small dark triangles of shirt hanging off the belly.
        for i, x in enumerate((-0.3, -0.05, 0.22)):
            P.box((0.05 * h * 0.5, 0.01, 0.03 * h), at=(x * cw, -cd * 0.49, dims.root_z - 0.01 * h),
                  rot=(0, 20 * (i - 1), 0), mat=mats["shirt"], bone="Spine")
    # Neck and head.
    limb("Neck", 0.028 * h, 0.026 * h, mats["skin"], grow=0.01 * h)
    hb, ht = (Vector(v) for v in j["Head"])
    head_c = (hb + ht) / 2
    hw = p.head * h
    if box_limbs:
        P.box((hw * 0.85, hw * 0.8, hw * 0.9), at=head_c, mat=mats["shirt"], bone="Head")
        P.box((hw * 0.7, 0.02, hw * 0.22), at=head_c + Vector((0, -hw * 0.41, hw * 0.08)),
              mat=mats["eyes"], bone="Head")
        P.limb(ht, ht + Vector((0, 0, hw * 0.35)), 0.006 * h, 0.004 * h, mat=mats["dark"],
               bone="Head", segments=4)
        P.sphere(0.012 * h, at=ht + Vector((0, 0, hw * 0.35)), mat=mats["eyes"], bone="Head",
                 segments=6, rings=4)
    else:
        P.sphere(hw * 0.5, at=head_c, mat=mats["skin"], bone="Head", segments=10, rings=7,
                 scale=(0.78, 0.86, 1.0))
        # Face: eyes, nose, ears.
        for s in (1, -1):
            P.box((0.018 * h, 0.01, 0.012 * h),
                  at=head_c + Vector((s * 0.022 * h, -hw * 0.42, hw * 0.07)),
                  mat=mats["eyes"], bone="Head")
            P.box((0.01 * h, 0.02 * h, 0.025 * h), at=head_c + Vector((s * hw * 0.39, 0, 0)),
                  mat=mats["skin"], bone="Head")
        P.box((0.012 * h, 0.02 * h, 0.02 * h), at=head_c + Vector((0, -hw * 0.44, -hw * 0.02)),
              mat=mats["skin"], bone="Head", taper=0.6)
        P.box((0.03 * h, 0.008, 0.006 * h), at=head_c + Vector((0, -hw * 0.4, -hw * 0.2)),
              mat=mats["dark"], bone="Head")  # mouth
        _hair(P, look, mats, head_c, hw, h)
    # Arms.
    sleeve = mats["shirt"] if look.sleeves != "none" else mats["skin"]
    lower = mats["shirt"] if look.sleeves == "long" else mats["skin"]
    for side in ("L", "R"):
        cap(f"Shoulder.{side}", dims.arm_r * 1.35, mats["shirt"], at=j[f"UpperArm.{side}"][0])
        limb(f"UpperArm.{side}", dims.arm_r * 1.1, dims.arm_r * 0.9, sleeve)
        cap(f"LowerArm.{side}", dims.arm_r * 0.92, lower)
        limb(f"LowerArm.{side}", dims.arm_r * 0.88, dims.arm_r * 0.7, lower)
        wh, wt = (Vector(v) for v in j[f"Hand.{side}"])
        P.box((dims.arm_r * 1.3, dims.arm_r * 1.9, (wh - wt).length), at=(wh + wt) / 2,
              mat=mats["dark"] if box_limbs else mats["skin"], bone=f"Hand.{side}", taper=0.85)
        # Legs.
        limb(f"UpperLeg.{side}", dims.leg_r * 1.05, dims.leg_r * 0.82, mats["pants"],
             grow=0.015 * h)
        shin = mats["skin"] if look.shorts else mats["pants"]
        cap(f"LowerLeg.{side}", dims.leg_r * 0.85, shin)
        limb(f"LowerLeg.{side}", dims.leg_r * 0.8, dims.leg_r * 0.6, shin)
        fh, ft = (Vector(v) for v in j[f"Foot.{side}"])
        fl = dims.foot_len
        P.box((dims.leg_r * 1.5, fl, 0.05 * h), at=(fh.x, -fl * 0.3, 0.025 * h),
              mat=mats["shoes"], bone=f"Foot.{side}")
    if look.skirt:
        length = dims.hip_z - dims.knee_z + 0.04 * h
        P.cylinder(cw * 0.62, length, at=(0, 0, dims.hip_z + 0.03 * h - length / 2),
                   mat=mats["skirt"], bone="Hips", segments=10, radius2=cw * 0.44,
                   scale=(1, 0.85))
    for extra in look.extras:
        extra(P, dims, mats)
    return P, mats


def _hair(P, look, mats, c, hw, h):
    style = look.hair_style
    top = c + Vector((0, 0.004 * h, hw * 0.16))
    if style == "bald":
        return
    if style in ("short", "long", "bun", "mohawk"):
        if style == "mohawk":
            P.box((0.02 * h, hw * 0.8, hw * 0.25), at=c + Vector((0, 0, hw * 0.48)), mat=mats["hair"],
                  bone="Head")
        else:
            P.sphere(hw * 0.52, at=top + Vector((0, 0.01 * h, 0.01 * h)), mat=mats["hair"],
                     bone="Head", segments=10, rings=5, scale=(0.82, 0.9, 0.62))
    if style == "long":
        P.box((hw * 0.8, hw * 0.25, hw * 0.8), at=c + Vector((0, hw * 0.3, -hw * 0.2)),
              mat=mats["hair"], bone="Head", taper=1.1)
    if style == "bun":
        P.sphere(hw * 0.22, at=c + Vector((0, hw * 0.34, hw * 0.38)), mat=mats["hair"], bone="Head",
                 segments=8, rings=5)
    if style == "cap":
        P.cylinder(hw * 0.42, hw * 0.3, at=c + Vector((0, 0, hw * 0.36)), mat=mats["hat"],
                   bone="Head", segments=10, scale=(0.95, 1.05))
        P.box((hw * 0.6, hw * 0.4, 0.012 * h), at=c + Vector((0, -hw * 0.55, hw * 0.24)),
              mat=mats["hat"], bone="Head")
    if style == "helmet":
        P.sphere(hw * 0.6, at=c + Vector((0, 0.005 * h, hw * 0.12)), mat=mats["hat"], bone="Head",
                 segments=10, rings=6, scale=(0.85, 0.95, 0.78))
        P.box((hw * 1.0, hw * 1.1, 0.015 * h), at=c + Vector((0, 0.005 * h, hw * 0.02)),
              mat=mats["hat"], bone="Head")


def grip(dims, side="R"):
    """The point (armature space) where a hand of the rest pose holds an item."""
    wrist, tip = (Vector(v) for v in dims.joints()[f"Hand.{side}"])
    return wrist + (tip - wrist) * 0.45 + Vector((0, -0.005 * dims.h, 0))


def character(proportions, look, clip_set, extra_bones=(), name="Body"):
    """A whole character: armature, skinned body, clips. Returns (armature, dims, mats, body
    mesh object)."""
    from escmodels import clips

    dims = Dims(proportions)
    arm = armature(dims, extra_bones)
    P, mats = body(dims, look, name)
    ob = P.object(name)
    bind(ob, arm)
    for bone in arm.data.bones:
        bone["radius"] = round(_radius(bone.name, dims), 4)
        if bone.name in JOINTS:
            bone["joint"] = JOINTS[bone.name]
    # "Grip.R" / "Grip.L": where a held weapon goes. A weapon file's frame (barrel along its +Z,
    # top along +Y in glTF) parented to a grip with no offset sits in the fist, its barrel along
    # the fingers, so it points ahead when the arm is raised to aim.
    from mathutils import Euler

    for side in ("R", "L"):
        point = bpy.data.objects.new(f"Grip.{side}", None)
        point.empty_display_size = 0.05
        bpy.context.scene.collection.objects.link(point)
        attach(point, arm, f"Hand.{side}",
               Matrix.Translation(grip(dims, side)) @ Euler((math.radians(90), 0, 0)).to_matrix().to_4x4())
    clips.add(arm, dims, clip_set)
    return arm, dims, mats, ob


def _radius(bone, dims):
    """A collision radius per bone, written into the file for ragdoll descriptions."""
    h = dims.h
    if bone.startswith(("UpperArm", "LowerArm")):
        return dims.arm_r
    if bone.startswith("Hand"):
        return dims.arm_r * 0.9
    if bone.startswith("UpperLeg"):
        return dims.leg_r
    if bone.startswith("LowerLeg"):
        return dims.leg_r * 0.75
    if bone.startswith("Foot"):
        return dims.leg_r * 0.7
    if bone == "Head":
        return dims.p.head * h * 0.45
    if bone == "Neck":
        return 0.028 * h
    if bone.startswith("Shoulder"):
        return dims.arm_r
    return dims.p.chest_width * h * 0.45


# ---- extras: parts a look may add (each a function of (parts, dims, mats)) ----------------------
def _head_center(dims):
    hb, ht = (Vector(v) for v in dims.joints()["Head"])
    return (hb + ht) / 2, dims.p.head * dims.h


def glasses(P, dims, mats):
    c, hw = _head_center(dims)
    h = dims.h
    for s in (1, -1):
        P.box((0.024 * h, 0.006, 0.016 * h), at=c + Vector((s * 0.023 * h, -hw * 0.45, hw * 0.07)),
              mat=mats["dark"], bone="Head")
    P.box((0.075 * h, 0.005, 0.004 * h), at=c + Vector((0, -hw * 0.455, hw * 0.1)),
          mat=mats["dark"], bone="Head")


def beard(P, dims, mats):
    c, hw = _head_center(dims)
    P.box((hw * 0.62, hw * 0.3, hw * 0.42), at=c + Vector((0, -hw * 0.3, -hw * 0.28)),
          mat=mats["hair"], bone="Head", taper=1.15)


def vest(P, dims, mats):
    h, p = dims.h, dims.p
    cw, cd = p.chest_width * h, p.chest_depth * h
    P.box((cw * 1.06, cd * 1.2, (dims.neck_z - dims.spine_z) * 0.8),
          at=(0, -dims.hunch * 0.6, (dims.spine_z + dims.neck_z) / 2 - 0.01 * h), mat=mats["hat"],
          bone="Chest", taper=1.02)
    for x in (-0.25, 0.0, 0.25):
        P.box((cw * 0.18, 0.03, 0.06 * h), at=(x * cw, -cd * 0.62, dims.chest_z - 0.01 * h),
              mat=mats["hat"], bone="Spine")


def belt(P, dims, mats):
    h, p = dims.h, dims.p
    P.box((p.chest_width * h * p.waist * 1.06, p.chest_depth * h * 1.0, 0.03 * h),
          at=(0, 0, dims.hip_z + 0.07 * h), mat=mats["dark"], bone="Hips")


def boots(P, dims, mats):
    for side, s in (("L", 1), ("R", -1)):
        P.cylinder(dims.leg_r * 0.72, 0.12 * dims.h, at=(s * dims.hip_x, 0, 0.09 * dims.h),
                   mat=mats["shoes"], bone=f"LowerLeg.{side}", segments=8)


def backpack(P, dims, mats):
    h, p = dims.h, dims.p
    P.box((p.chest_width * h * 0.8, 0.12 * h / 1.75, 0.28 * h / 1.75),
          at=(0, p.chest_depth * h * 0.5 + 0.05, dims.chest_z + 0.02 * h), mat=mats["hat"],
          bone="Chest")


def apron(P, dims, mats):
    """A pinafore apron over the front of the body and the skirt (Vorna's)."""
    h, p = dims.h, dims.p
    cw, cd = p.chest_width * h, p.chest_depth * h
    P.box((cw * 0.7, 0.012, dims.hip_z - dims.knee_z), at=(0, -cw * 0.6, dims.hip_z - 0.1 * h),
          mat=mats["apron"], bone="Hips", taper=0.85)
    P.box((cw * 0.55, 0.012, dims.chest_z - dims.root_z + 0.06 * h),
          at=(0, -cd * 0.5 - p.belly * h - 0.008 - dims.hunch * 0.2, dims.root_z + 0.05 * h),
          mat=mats["apron"], bone="Spine")


def shawl(P, dims, mats):
    """A knitted shawl over the shoulders."""
    h, p = dims.h, dims.p
    cw, cd = p.chest_width * h, p.chest_depth * h
    P.box((cw * 1.25, cd * 1.2, 0.07 * h), at=(0, -dims.hunch * 0.9, dims.neck_z - 0.03 * h),
          mat=mats["hat"], bone="Chest", taper=0.75)
