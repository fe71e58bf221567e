#!/usr/bin/env python3
"""The layering check on small source trees: each case is one include in one file, and whether
the check must report it (with the file and line)."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-layers")

CMAKE_LISTS = """set(ESCAPADE_FOLDERS
    platform/core platform/store platform/physics platform/nav platform/render platform/ui
    platform/backend/headless platform/backend/desktop
    kit
    # a comment inside the list
    state player weapons ads menus level)
"""

# (file, include line, reported?)
CASES = [
    ("platform/core/A.cpp", '#include "kit/Motor.hpp"', True),
    ("platform/physics/A.cpp", '#include "platform/render/Mesh.hpp"', True),
    ("platform/render/A.cpp", '#include "platform/physics/Collider.hpp"', False),
    ("kit/A.hpp", '#include "platform/core/Math.hpp"', False),
    ("kit/A.hpp", '#include "player/FPSPlayer.hpp"', True),
    ("state/A.cpp", '#include "menus/MenuFlow.hpp"', True),
    ("menus/A.cpp", '#include "ads/AdTypes.hpp"', False),
    ("weapons/A.cpp", '#include "weapons/Other.hpp"', False),
    ("weapons/A.cpp", '  #  include "level/Controller.hpp"', True),
    ("platform/render/A.cpp", "#include <SDL.h>", True),
    ("platform/ui/A.cpp", "#include <imgui.h>", True),
    ("platform/render/A.cpp", "#include <epoxy/gl.h>", True),
    ("platform/render/A.cpp", "#include <AL/al.h>", True),
    ("platform/backend/desktop/A.cpp", "#include <SDL.h>", False),
    ("platform/backend/desktop/A.cpp", "#include <imgui_impl_opengl3.h>", False),
    ("platform/backend/headless/A.cpp", "#include <AL/alc.h>", False),
    ("kit/A.cpp", "#include <btBulletDynamicsCommon.h>", True),
    ("platform/nav/A.cpp", "#include <LinearMath/btVector3.h>", True),
    ("platform/physics/A.cpp", "#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>", False),
    ("menus/A.cpp", "#include <DetourCrowd.h>", True),
    ("platform/physics/A.cpp", "#include <Recast.h>", True),
    ("platform/nav/A.cpp", "#include <DetourNavMeshQuery.h>", False),
    ("platform/core/A.cpp", "#include <sqlite3.h>", True),
    ("platform/store/A.cpp", "#include <sqlite3.h>", False),
    ("platform/ui/A.hpp", '#include "escapade/GameData.hpp"', True),
    ("menus/A.hpp", '#include "escapade/GameData.hpp"', False),
    ("platform/core/A.cpp", '#include "escapade/Version.hpp"', False),
    ("player/A.cpp", '#include "Nowhere.hpp"', True),
    ("unlisted/A.cpp", '#include "platform/core/Math.hpp"', True),
    ("menus/A.cpp", "#include <nlohmann/json.hpp>", False),
    ("menus/A.cpp", '// #include "level/Controller.hpp" in a comment', False),
]


def run(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_each_case(self):
        for file, include, reported in CASES:
            with self.subTest(file=file, include=include), tempfile.TemporaryDirectory() as root:
                src = os.path.join(root, "src")
                os.makedirs(os.path.join(src, os.path.dirname(file)))
                with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
                    f.write(CMAKE_LISTS)
                with open(os.path.join(src, file), "w") as f:
                    f.write("// first line\n" + include + "\n")
                result = run(root)
                self.assertEqual(result.returncode, 1 if reported else 0, result.stderr)
                if reported:
                    line = 1 if file.startswith("unlisted/") else 2
                    self.assertIn("src/%s:%d: " % (file, line), result.stderr)

    def test_a_file_beside_its_includer_is_found(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "menus"))
            with open(os.path.join(root, "src", "CMakeLists.txt"), "w") as f:
                f.write(CMAKE_LISTS)
            with open(os.path.join(root, "src", "menus", "Local.hpp"), "w") as f:
                f.write("#pragma once\n")
            with open(os.path.join(root, "src", "menus", "A.cpp"), "w") as f:
                f.write('#include "Local.hpp"\n')
            self.assertEqual(run(root).returncode, 0)


if __name__ == "__main__":
    unittest.main()
