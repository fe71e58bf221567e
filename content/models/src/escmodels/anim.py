"""Keying clips and pushing each one onto its own NLA track, named as the game plays it.

The exporter turns every NLA track into one glTF animation of the same name, merging the tracks
of several objects that share a name (a weapon's slide and magazine both key "Reload"). Clips are
keyed from frame 0 at 24 frames per second.
"""

import math

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 24

# The rest placement of every object a clip moves, by object name, so that the file's nodes are
# written at rest whatever clip was evaluated last (see settle).
REST = {}


def seconds(frames):
    return frames / FPS


def _push(holder, action, name, last_frame):
    action.use_frame_range = True
    action.frame_start = 0
    action.frame_end = max(last_frame, 1)
    track = holder.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    holder.animation_data.action = None


def _rot(deg):
    return Euler([math.radians(v) for v in deg], "XYZ").to_quaternion()


# ---- bones --------------------------------------------------------------------------------------
def bone_clip(arm, name, keys, bones):
    """A clip on the armature object `arm`.

    keys: list of (frame, pose); a pose maps a bone name to (rx, ry, rz) degrees, a rotation in the
    armature's axes applied about the bone's head and relative to its parent; the key "Hips@" is
    the Hips' offset in metres in the armature's axes. Every bone of `bones` is keyed at every key
    frame (a bone a pose does not name rests), so no clip leaks a pose into another.
    """
    arm.animation_data_create()
    action = bpy.data.actions.new(f"{arm.name}|{name}")
    arm.animation_data.action = action
    rest = {b.name: b.matrix_local.to_quaternion() for b in arm.data.bones}
    for frame, pose in keys:
        for bone in bones:
            pb = arm.pose.bones[bone]
            pb.rotation_mode = "QUATERNION"
            r = _rot(pose.get(bone, (0, 0, 0)))
            b = rest[bone]
            pb.rotation_quaternion = b.inverted() @ r @ b
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=bone)
            offset = Vector(pose.get(bone + "@", (0, 0, 0)))
            pb.location = b.inverted() @ offset
            pb.keyframe_insert("location", frame=frame, group=bone)
    _push(arm, action, name, keys[-1][0])
    for pb in arm.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()


# ---- objects ------------------------------------------------------------------------------------
def object_clip(name, tracks):
    """A clip moving whole objects (weapon parts, doors, drawers).

    tracks: {object: [(frame, (x, y, z) location offset, (rx, ry, rz) degrees[, (sx, sy, sz)
    scale]), ...]}, offsets relative to the object's rest placement (scale 1 when not given).
    Objects of a clip all get a track of this name.
    """
    for ob, keys in tracks.items():
        if ob.name not in REST:
            REST[ob.name] = (Vector(ob.location), Euler(ob.rotation_euler), Vector(ob.scale))
        rest_loc = Vector(ob.location)
        rest_rot = Euler(ob.rotation_euler)
        ob.animation_data_create()
        action = bpy.data.actions.new(f"{ob.name}|{name}")
        ob.animation_data.action = action
        ob.rotation_mode = "XYZ"
        for frame, loc, rot, *size in keys:
            ob.location = rest_loc + Vector(loc)
            ob.rotation_euler = Euler([rest_rot[i] + math.radians(rot[i]) for i in range(3)])
            ob.scale = size[0] if size else (1, 1, 1)
            ob.keyframe_insert("location", frame=frame)
            ob.keyframe_insert("rotation_euler", frame=frame)
            ob.keyframe_insert("scale", frame=frame)
        _push(ob, action, name, keys[-1][0])
        ob.location = rest_loc
        ob.rotation_euler = rest_rot
        ob.scale = (1, 1, 1)


def still(frame=0):
    """A key at rest."""
    return (frame, (0, 0, 0), (0, 0, 0))


def settle():
    """Puts every clip out of play and every part at rest, before exporting or a rest render.

    The exporter writes each node's placement from the scene as evaluated, where the top track's
    first frame would otherwise apply (a "close" clip starts open). Every track is muted (the
    exporter still writes muted tracks as clips) and the recorded rests are put back.
    """
    scene = bpy.context.scene
    for ob in scene.objects:
        if ob.animation_data:
            ob.animation_data.action = None
            for track in ob.animation_data.nla_tracks:
                track.mute = True
    scene.frame_set(0)
    for name, (loc, rot, scale) in REST.items():
        ob = bpy.data.objects.get(name)
        if ob is not None:
            ob.location, ob.rotation_euler, ob.scale = loc, rot, scale
    for ob in scene.objects:
        if ob.type == "ARMATURE":
            for pb in ob.pose.bones:
                pb.matrix_basis.identity()
    bpy.context.view_layer.update()
