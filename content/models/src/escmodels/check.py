"""The stale-model check: every model script has a .glb built from its current sources, within its
budget and following the conventions the engine relies on. Plain Python, no Blender.

    check(models_dir) -> list of problems (empty when all is well)
"""

import os

from escmodels import glb, sourcehash
from escmodels.skeleton import BONE_NAMES, BUDGETS, GROUPS, MAX_BONES, WEAPON_NODES


def _scripts(src):
    for group in sorted(GROUPS):
        folder = os.path.join(src, group)
        if not os.path.isdir(folder):
            continue
        for file in sorted(os.listdir(folder)):
            if file.endswith(".py") and not file.startswith("_"):
                yield group, file[:-3], os.path.join(folder, file)


def _clip_problems(name, doc):
    problems = []
    for anim in doc.get("animations", []):
        starts = [doc["accessors"][s["input"]].get("min", [0])[0] for s in anim.get("samplers", [])]
        if starts and min(starts) > 1e-4:
            problems.append(f"{name}: clip \"{anim.get('name')}\" starts at {min(starts):.3f} s, "
                            "not 0 (key clips from frame 0)")
    return problems


def check_model(group, name, script, path, src):
    kind = GROUPS[group]
    rebuild = f"rebuild it with: scripts/build-models {name}"
    if not os.path.isfile(path):
        return [f"{name}: {os.path.basename(path)} is missing; {rebuild}"]
    try:
        doc, binary = glb.read(path)
    except (glb.GlbError, ValueError, OSError) as err:
        return [f"{name}: {os.path.basename(path)} is not a readable glb ({err}); {rebuild}"]
    broken = glb.accessor_problems(doc, binary)
    if broken:
        return [f"{name}: {os.path.basename(path)}: {problem}; {rebuild}" for problem in broken]
    extras = doc.get("asset", {}).get("extras", {})
    problems = []
    if extras.get("sourceHash") != sourcehash.source_hash(script, src):
        problems.append(f"{name}: {name}.glb is stale (its script or the library code it imports "
                        f"changed since it was built); {rebuild}")
    if extras.get("kind") != kind:
        problems.append(f"{name}: the file says kind \"{extras.get('kind')}\", its folder says "
                        f"\"{kind}\"")
    tris = glb.triangles(doc)
    if tris > BUDGETS[kind]:
        problems.append(f"{name}: {tris} triangles, over the {kind} budget of {BUDGETS[kind]}")
    nodes = glb.node_names(doc)
    if kind == "character":
        bones = glb.bones(doc)
        missing = [b for b in BONE_NAMES if b not in bones]
        if missing:
            problems.append(f"{name}: the skeleton lacks {', '.join(missing)}")
        if len(bones) > MAX_BONES:
            problems.append(f"{name}: {len(bones)} bones, over the limit of {MAX_BONES}")
        if "Armature" not in nodes:
            problems.append(f"{name}: no node named \"Armature\"")
    if kind == "weapon":
        missing = [n for n in WEAPON_NODES if n not in nodes]
        if missing:
            problems.append(f"{name}: no node named {', '.join(missing)}")
    return problems + _clip_problems(name, doc)


def check(models_dir):
    src = os.path.join(models_dir, "src")
    problems = []
    names = set()
    for group, name, script in _scripts(src):
        names.add(name)
        problems += check_model(group, name, script, os.path.join(models_dir, name + ".glb"), src)
    for file in sorted(os.listdir(models_dir)):
        if file.endswith(".glb") and file[:-4] not in names:
            problems.append(f"{file[:-4]}: {file} has no script under src/ (remove it, or add "
                            "its script)")
    return problems


def summary(models_dir):
    """One line per model: name, kind, triangles, bones, clips (for docs/models.md)."""
    lines = []
    for file in sorted(os.listdir(models_dir)):
        if not file.endswith(".glb"):
            continue
        doc, _ = glb.read(os.path.join(models_dir, file))
        kind = doc.get("asset", {}).get("extras", {}).get("kind", "?")
        clips = ", ".join(f'"{c}"' for c in sorted(glb.clip_names(doc)))
        lines.append(f"| {file[:-4]} | {kind} | {glb.triangles(doc)} | {len(glb.bones(doc))} | "
                     f"{clips} |")
    return lines
