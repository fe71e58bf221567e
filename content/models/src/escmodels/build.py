"""Builds models: run by scripts/build-models inside Blender (one Blender run for many models).

    blender -b --factory-startup --python-exit-code 1 --python build.py -- [NAME ...]
        [--preview DIR]   also renders each model and writes a sheet per group (DIR/<group>.png)

Each model script content/models/src/<group>/<name>.py defines build(), which creates the model
in an empty scene. The runner exports content/models/<name>.glb and writes into the file's asset
extras the model's kind, name and source hash (see sourcehash.py), which the stale-model check
compares.
"""

import os
import runpy
import sys
import tempfile

import bpy

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.dirname(SRC)
if SRC not in sys.path:
    sys.path.insert(0, SRC)

from escmodels import anim, glb, preview, sourcehash  # noqa: E402
from escmodels.skeleton import GROUPS  # noqa: E402


def model_scripts(names):
    found = []
    for group in GROUPS:
        folder = os.path.join(SRC, group)
        for file in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if file.endswith(".py") and not file.startswith("_"):
                found.append((group, file[:-3], os.path.join(folder, file)))
    if names:
        unknown = set(names) - {n for _, n, _ in found}
        if unknown:
            raise SystemExit(f"build-models: no model script for {', '.join(sorted(unknown))}")
        found = [f for f in found if f[1] in names]
    return found


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    anim.REST.clear()
    scene = bpy.context.scene
    scene.render.fps = 24
    scene.frame_start = 0
    scene.frame_set(0)


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        use_selection=False,
        export_apply=False,
        export_yup=True,
        export_extras=True,
        export_cameras=False,
        export_lights=False,
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=True,
        export_def_bones=False,
        export_draco_mesh_compression_enable=False,
    )


def stamp(path, kind, name, digest):
    doc, binary = glb.read(path)
    binary = glb.canonical_indices(doc, binary)
    binary = glb.drop_rest_channels(doc, binary)
    doc["asset"]["extras"] = {"kind": kind, "name": name, "sourceHash": digest}
    glb.write(path, doc, binary)


def main(argv):
    names, preview_dir = [], None
    it = iter(argv)
    for arg in it:
        if arg == "--preview":
            preview_dir = next(it)
        else:
            names.append(arg)
    built = []
    renders = tempfile.mkdtemp(prefix="models-preview-")
    for group, name, script in model_scripts(names):
        reset()
        module = runpy.run_path(script, run_name=f"model_{name}")
        module["build"]()
        anim.settle()
        path = os.path.join(OUT, name + ".glb")
        export(path)
        stamp(path, GROUPS[group], name, sourcehash.source_hash(script))
        print(f"build-models: {name}.glb ({GROUPS[group]})")
        if preview_dir:
            built.append((group, name, preview.render(os.path.join(renders, name + ".png"),
                                                      module.get("PREVIEW", {}))))
    if preview_dir:
        preview.sheets(preview_dir, built)


if __name__ == "__main__":
    main(sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else [])
