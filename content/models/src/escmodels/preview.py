"""Preview renders: each model (and chosen clip poses) with Workbench, then a sheet per group."""

import math
import os

import bpy
import numpy as np

from escmodels import anim
from mathutils import Vector

SIZE = int(os.environ.get("MODELS_PREVIEW_SIZE", "256"))


def _bounds():
    deps = bpy.context.evaluated_depsgraph_get()
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    for ob in bpy.context.scene.objects:
        if ob.type != "MESH":
            continue
        ev = ob.evaluated_get(deps)
        me = ev.to_mesh()
        for v in me.vertices:
            w = ev.matrix_world @ v.co
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
        ev.to_mesh_clear()
    return lo, hi


def _setup(label, view):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.render.resolution_x = scene.render.resolution_y = SIZE
    scene.render.film_transparent = False
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "TEXTURE"
    shading.show_shadows = True
    shading.show_cavity = False
    shading.show_object_outline = True
    scene.display.shadow_shift = 0.1
    world = scene.world or bpy.data.worlds.new("World")
    scene.world = world
    world.color = (0.55, 0.6, 0.68)
    lo, hi = _bounds()
    center = (lo + hi) / 2
    extent = max((hi - lo).length, 0.05)
    floor = None
    if lo.z > -0.01 and lo.z < 0.05 and (hi.z - lo.z) > 0.3:
        # Models standing on the floor get one, to show where their feet are.
        me = bpy.data.meshes.new("PreviewFloor")
        r = extent * 0.6
        me.from_pydata([(center.x - r, center.y - r, 0), (center.x + r, center.y - r, 0),
                        (center.x + r, center.y + r, 0), (center.x - r, center.y + r, 0)], [],
                       [(0, 1, 2, 3)])
        floor = bpy.data.objects.new("PreviewFloor", me)
        scene.collection.objects.link(floor)
        fm = bpy.data.materials.new("PreviewFloor")
        fm.diffuse_color = (0.35, 0.38, 0.36, 1)
        me.materials.append(fm)
    cam_data = bpy.data.cameras.new("PreviewCamera")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = extent * 1.05
    cam = bpy.data.objects.new("PreviewCamera", cam_data)
    scene.collection.objects.link(cam)
    direction = Vector(view).normalized()
    cam.location = center + direction * extent * 3
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    cam_data.clip_end = extent * 10
    if os.environ.get("MODELS_PREVIEW_EYE"):
        # A weapon as the player sees it: from an eye 0.2 m left of, 0.2 m above and 0.38 m
        # behind the grip, looking ahead and a little down.
        cam_data.type = "PERSP"
        cam_data.lens = 22
        cam_data.clip_start = 0.02
        cam.location = (0.2, 0.38, 0.2)
        cam.rotation_euler = (math.radians(82), 0, math.radians(180))
    scene.camera = cam
    font = bpy.data.curves.new("PreviewLabel", "FONT")
    font.body = label
    font.size = cam_data.ortho_scale * 0.07
    text = bpy.data.objects.new("PreviewLabel", font)
    scene.collection.objects.link(text)
    text.parent = cam
    text.location = (-cam_data.ortho_scale * 0.47, -cam_data.ortho_scale * 0.47, -extent)
    mat = bpy.data.materials.new("PreviewLabel")
    mat.diffuse_color = (0.05, 0.05, 0.08, 1)
    font.materials.append(mat)
    return [cam, text] + ([floor] if floor else [])


def _pose(clip, fraction):
    arm = bpy.data.objects.get("Armature")
    if clip is None:
        anim.settle()
        return arm
    holders = [ob for ob in bpy.context.scene.objects if ob.animation_data]
    for ob in holders:
        for track in ob.animation_data.nla_tracks:
            track.mute = True
        match = [t for t in ob.animation_data.nla_tracks if t.name == clip]
        ob.animation_data.action = match[0].strips[0].action if match else None
        if not match and ob.type == "ARMATURE":
            for pb in ob.pose.bones:  # muting a track leaves its last pose behind
                pb.matrix_basis.identity()
    frame = 0
    for ob in holders:
        if ob.animation_data.action:
            start, end = ob.animation_data.action.frame_range
            frame = int(round(start + (end - start) * fraction))
    bpy.context.scene.frame_set(frame)
    return arm


def _unpose():
    for ob in bpy.context.scene.objects:
        if ob.animation_data:
            for track in ob.animation_data.nla_tracks:
                track.mute = False
    anim.settle()


def render(path, settings):
    """Renders the model at rest, plus each (clip, fraction) of settings["poses"]; returns the
    files written."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    name = os.path.splitext(os.path.basename(path))[0]
    view = settings.get("view", (0.55, -1.0, 0.35))
    poses = list(settings.get("poses", []))
    if os.environ.get("MODELS_PREVIEW_CLIPS"):
        # Every clip at the given fraction of its length, to look over a whole clip set.
        at = float(os.environ["MODELS_PREVIEW_CLIPS"])
        names = sorted({t.name for ob in bpy.context.scene.objects if ob.animation_data
                        for t in ob.animation_data.nla_tracks})
        poses = [(n, at) for n in names]
    shots = [(None, 0.0)] + poses
    files = []
    for clip, fraction in shots:
        # The rest shot mutes every track (otherwise the last track added poses the model).
        _pose(clip, fraction)
        label = name if clip is None else f"{name}: {clip}"
        helpers = _setup(label, view)
        out = path if clip is None else path[:-4] + f"-{clip.replace(' ', '_')}.png"
        bpy.context.scene.render.filepath = out
        bpy.ops.render.render(write_still=True)
        files.append(out)
        for ob in helpers:
            bpy.data.objects.remove(ob)
        _unpose()
    return files


def sheets(folder, built, columns=6):
    """One sheet per group: every render of the group's models, in rows."""
    groups = {}
    for group, _, files in built:
        groups.setdefault(group, []).extend(files)
    for group, files in groups.items():
        rows = (len(files) + columns - 1) // columns
        cols = min(columns, len(files))
        sheet = np.ones((rows * SIZE, cols * SIZE, 4), dtype=np.float32)
        for i, file in enumerate(files):
            img = bpy.data.images.load(file)
            px = np.array(img.pixels[:], dtype=np.float32).reshape(SIZE, SIZE, 4)
            r, c = divmod(i, columns)
            y0 = (rows - 1 - r) * SIZE  # pixel rows start at the bottom
            sheet[y0 : y0 + SIZE, c * SIZE : (c + 1) * SIZE] = px
            bpy.data.images.remove(img)
        out = bpy.data.images.new(f"sheet-{group}", cols * SIZE, rows * SIZE)
        out.pixels.foreach_set(sheet.ravel())
        out.filepath_raw = os.path.join(folder, f"{group}.png")
        out.file_format = "PNG"
        out.save()
