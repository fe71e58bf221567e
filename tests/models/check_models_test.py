#!/usr/bin/env python3
"""The stale-model check on a small tree of model scripts and hand-written .glb files (no Blender).

Each case starts from a tree where every model is fresh, breaks one thing, and expects the check
to name the model and the fault.
"""

import json
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIB = os.path.join(ROOT, "content", "models", "src", "escmodels")
sys.path.insert(0, os.path.dirname(LIB))

from escmodels import glb, sourcehash  # noqa: E402
from escmodels.check import check  # noqa: E402
from escmodels.skeleton import BONE_NAMES  # noqa: E402

GUN = "from escmodels import hardsurface\n\ndef build():\n    pass\n"
MAN = "from escmodels import humanoid\n\ndef build():\n    pass\n"
CRATE = "def build():\n    pass\n"


def document(kind, name, digest, triangles=12, nodes=(), bones=(), clip_start=0.0):
    """A glb JSON document with `triangles` in one mesh, the named nodes and a skin of `bones`."""
    names = list(nodes) + list(bones)
    doc = {
        "asset": {"version": "2.0", "extras": {"kind": kind, "name": name, "sourceHash": digest}},
        "nodes": [{"name": n} for n in names] + [{"name": "Mesh", "mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "accessors": [{"count": 3 * triangles, "type": "VEC3", "componentType": 5126},
                      {"count": 3 * triangles, "type": "SCALAR", "componentType": 5123},
                      {"count": 2, "type": "SCALAR", "componentType": 5126, "min": [clip_start],
                       "max": [1.0]}],
        "animations": [{"name": "idle", "samplers": [{"input": 2, "output": 2}], "channels": []}],
    }
    if bones:
        doc["skins"] = [{"joints": [names.index(b) for b in bones]}]
    return doc


class CheckModels(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="check-models-")
        self.src = os.path.join(self.dir, "src")
        shutil.copytree(LIB, os.path.join(self.src, "escmodels"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        self.models = {
            "gun": ("weapons", "weapon", GUN, dict(nodes=("Weapon", "Muzzle", "ShellEject"))),
            "man": ("characters", "character", MAN, dict(nodes=("Armature",), bones=BONE_NAMES)),
            "crate": ("props", "prop", CRATE, {}),
        }
        for name, (group, kind, text, parts) in self.models.items():
            os.makedirs(os.path.join(self.src, group), exist_ok=True)
            self.write_script(name, text)
            self.write_glb(name, **parts)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def script(self, name):
        return os.path.join(self.src, self.models[name][0], name + ".py")

    def write_script(self, name, text):
        with open(self.script(name), "w") as f:
            f.write(text)

    def write_glb(self, name, **parts):
        kind = self.models[name][1]
        digest = sourcehash.source_hash(self.script(name), self.src)
        doc = document(kind, name, digest, **parts)
        glb.write(os.path.join(self.dir, name + ".glb"), doc, b"\0" * 8)

    def test_fresh_tree_passes(self):
        self.assertEqual(check(self.dir), [])

    def test_faults_are_found(self):
        def edit_script(t):
            t.write_script("gun", GUN + "# a longer barrel\n")

        def edit_imported_library(t):
            with open(os.path.join(t.src, "escmodels", "humanoid.py"), "a") as f:
                f.write("\n# wider shoulders\n")

        def edit_runner(t):
            with open(os.path.join(t.src, "escmodels", "build.py"), "a") as f:
                f.write("\n# another export option\n")

        def remove_glb(t):
            os.remove(os.path.join(t.dir, "crate.glb"))

        def truncate_glb(t):
            path = os.path.join(t.dir, "crate.glb")
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(data[: len(data) // 2])

        def over_budget(t):
            t.write_glb("crate", triangles=1501)

        def weapon_without_muzzle(t):
            t.write_glb("gun", nodes=("Weapon", "ShellEject"))

        def character_without_hand(t):
            t.write_glb("man", nodes=("Armature",), bones=[b for b in BONE_NAMES if b != "Hand.R"])

        def too_many_bones(t):
            t.write_glb("man", nodes=("Armature",),
                        bones=BONE_NAMES + [f"Extra{i}" for i in range(22)])

        def clip_keyed_late(t):
            t.write_glb("crate", clip_start=1 / 24)

        def accessor_past_its_view(t):
            path = os.path.join(t.dir, "crate.glb")
            doc, binary = glb.read(path)
            doc["bufferViews"] = [{"buffer": 0, "byteOffset": 0, "byteLength": 8}]
            doc["accessors"][0]["bufferView"] = 0  # 36 positions of 12 bytes in 8 bytes
            glb.write(path, doc, binary)

        def orphan_glb(t):
            shutil.copy(os.path.join(t.dir, "crate.glb"), os.path.join(t.dir, "barrel.glb"))

        cases = [
            (edit_script, ["gun: gun.glb is stale"]),
            (edit_imported_library, ["man: man.glb is stale"]),
            (edit_runner, ["gun: gun.glb is stale", "man: man.glb is stale",
                           "crate: crate.glb is stale"]),
            (remove_glb, ["crate: crate.glb is missing"]),
            (truncate_glb, ["crate: crate.glb is not a readable glb"]),
            (over_budget, ["crate: 1501 triangles, over the prop budget of 1500"]),
            (weapon_without_muzzle, ["gun: no node named Muzzle"]),
            (character_without_hand, ["man: the skeleton lacks Hand.R"]),
            (too_many_bones, ["man: 41 bones, over the limit of 40"]),
            (clip_keyed_late, ["crate: clip \"idle\" starts at 0.042 s"]),
            (accessor_past_its_view, ["crate: crate.glb: accessor 0 reads past its buffer view"]),
            (orphan_glb, ["barrel: barrel.glb has no script"]),
        ]
        for fault, expected in cases:
            with self.subTest(fault.__name__):
                self.tearDown()
                self.setUp()
                fault(self)
                problems = check(self.dir)
                self.assertEqual(len(problems), len(expected), json.dumps(problems, indent=1))
                for want in expected:
                    self.assertTrue(any(p.startswith(want) for p in problems),
                                    f"{want!r} not in {problems}")

    def test_library_module_not_imported_does_not_stale(self):
        # The crate imports nothing: editing the humanoid code leaves it fresh.
        with open(os.path.join(self.src, "escmodels", "humanoid.py"), "a") as f:
            f.write("\n# longer arms\n")
        problems = check(self.dir)
        self.assertEqual([p.split(":")[0] for p in problems], ["man"])

    def test_preview_code_does_not_stale(self):
        # The preview renders never change an exported file.
        with open(os.path.join(self.src, "escmodels", "preview.py"), "a") as f:
            f.write("\n# a bigger sheet\n")
        self.assertEqual(check(self.dir), [])


class CanonicalIndices(unittest.TestCase):
    def test_the_same_triangles_in_any_order_give_the_same_bytes(self):
        import struct

        doc = {"meshes": [{"primitives": [{"attributes": {}, "indices": 0}]}],
               "accessors": [{"bufferView": 0, "componentType": 5123, "count": 9}],
               "bufferViews": [{"byteOffset": 4, "byteLength": 18}]}
        orders = [
            (0, 1, 2, 2, 3, 0, 4, 5, 6),
            (3, 0, 2, 5, 6, 4, 1, 2, 0),  # rotated within triangles, triangles shuffled
            (6, 4, 5, 2, 0, 1, 0, 2, 3),
        ]
        results = set()
        for order in orders:
            data = b"HEAD" + struct.pack("<9H", *order) + b"TAIL"
            results.add(glb.canonical_indices(doc, data))
        self.assertEqual(len(results), 1)
        out = results.pop()
        self.assertEqual(out[:4] + out[-4:], b"HEADTAIL")
        # Windings are kept: (0, 1, 2) never becomes (0, 2, 1).
        self.assertEqual(struct.unpack_from("<9H", out, 4), (0, 1, 2, 0, 2, 3, 4, 5, 6))


class DropRestChannels(unittest.TestCase):
    def test_channels_at_rest_in_every_clip_go_and_the_rest_is_kept_whole(self):
        import struct

        # Node 0 turns in "walk"; node 1 is keyed at rest everywhere (its rotation once as -q);
        # node 1's translation moves in "jump" only, so it stays in both clips.
        floats = {
            "times": [0.0, 1.0],
            "turn": [0, 0, 0, 1, 0, 0.7071, 0, 0.7071],
            "rest_q": [0, 0, 0, -1, 0, 0, 0, -1],
            "at_rest": [0, 2, 0, 0, 2, 0],
            "moved": [0, 2, 0, 0, 2.5, 0],
        }
        binary = b""
        views, accessors = [], []
        for name, values in floats.items():
            views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": 4 * len(values)})
            kind = {2: "SCALAR", 6: "VEC3", 8: "VEC4"}[len(values)]
            accessors.append({"bufferView": len(views) - 1, "componentType": 5126, "count": 2,
                              "type": kind, "name": name})
            binary += struct.pack(f"<{len(values)}f", *values)
        index = {name: i for i, name in enumerate(floats)}

        def channel(node, path, output):
            return node, path, index[output]

        def clip(name, channels):
            return {"name": name,
                    "samplers": [{"input": index["times"], "output": o} for _, _, o in channels],
                    "channels": [{"sampler": i, "target": {"node": n, "path": p}}
                                 for i, (n, p, _) in enumerate(channels)]}

        doc = {
            "nodes": [{"name": "Spine"}, {"name": "Head", "translation": [0, 2, 0]}],
            "buffers": [{"byteLength": len(binary)}],
            "bufferViews": views,
            "accessors": accessors,
            "animations": [
                clip("walk", [channel(0, "rotation", "turn"), channel(1, "rotation", "rest_q"),
                              channel(1, "translation", "at_rest")]),
                clip("jump", [channel(1, "rotation", "rest_q"),
                              channel(1, "translation", "moved")]),
            ],
        }
        out = glb.drop_rest_channels(doc, binary)
        kept = {a["name"]: [(c["target"]["node"], c["target"]["path"]) for c in a["channels"]]
                for a in doc["animations"]}
        self.assertEqual(kept, {"walk": [(0, "rotation"), (1, "translation")],
                                "jump": [(1, "translation")]})
        self.assertEqual([a["name"] for a in doc["accessors"]],
                         ["times", "turn", "at_rest", "moved"])
        self.assertEqual(glb.accessor_problems(doc, out), [])
        walk = doc["animations"][0]
        turn = walk["samplers"][walk["channels"][0]["sampler"]]["output"]
        self.assertEqual([round(v, 4) for q in glb._floats(doc, out, turn) for v in q],
                         floats["turn"])
        self.assertEqual(doc["buffers"][0]["byteLength"], len(out))


if __name__ == "__main__":
    unittest.main()
