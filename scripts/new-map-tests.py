#!/usr/bin/env python3
"""Writes the three play-through scripts of a map under tests/e2e/ (never their .expected output):

    scripts/new-map-tests.py SCENE MAP

- map-SCENE-win.script: the map's hardest story day (level 10 x MAP + 9) won: the player is
  teleported onto bundles of cash, in the scene's order, until the target is met, then into the
  exit; the win panel shows. Bundles shut in furniture, and those so near an earlier one that
  they go with it, are passed over.
- map-SCENE-timeout.script: its first story day lost when the clock runs out; the lose panel shows.
- map-SCENE-survival.script: a survival wave on the map: the warm-up counts down, the spawn points
  are released and the five Vornas are out.

The bundles are read from content/scenes/SCENE.json, so run this again after the map's cash moves
(and scripts/gen-maps.py first for a generated map). Then run each script once and keep its output
as the .expected file beside it, after reading it:

    build/release/app/escapade --headless --scene Loading --data-dir /tmp/try \\
        --script tests/e2e/map-SCENE-win.script > tests/e2e/map-SCENE-win.expected
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARK_CASH, CASH = 50, 100


def bundles(scene):
    """The scene's bundles a player walking up takes: not those shut in a drawer or a cupboard."""
    with open(os.path.join(ROOT, "content", "scenes", scene + ".json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    return [(o["name"], o["transform"]["position"]) for o in objects
            if o.get("template") == "cash" and "shutIn" not in o.get("overrides", {}).get(":CashPickup", {})]


def apart(found, reach=2.0):
    """The bundles in order, without those so near one before them that the player standing on that
    one takes them too (they would be gone when the script came to them)."""
    kept = []
    for name, p in found:
        if all(math.dist(p, q) > reach for _, q in kept):
            kept.append((name, p))
    return [name for name, _ in kept]


def start(level, game_map, comment):
    return ["#> scene Loading", comment, "set Level %d" % level, "set Map %d" % game_map, "wait 2.1",
            "expect-scene SCENE", "frames 1", "text BeginTitle"]


def win(scene, game_map):
    level = 10 * game_map + 9
    target = 200 * level + 500
    value = PARK_CASH if game_map == 0 else CASH
    names = apart(bundles(scene))
    need = math.ceil(target / value)
    if len(names) < need:
        sys.exit("%s holds %d bundles, day %d needs %d" % (scene, len(names), level, need))
    lines = start(level, game_map, "# The hardest story day of the map won: the player is teleported onto %d bundles "
                                   "of %d gold\n# for the target of %d, then into the exit." % (need, value, target))
    lines += ["set LevelUnlock %d" % level, "get Gold"]
    for name in names[:need]:
        lines += ["teleport-to " + name, "frames 3"]
    lines += ["wait-until key GoldLevel >= %d 1" % target, "text ExitHintText", "teleport-to Exit", "frames 3",
              "get EndLevel", "get LevelUnlock", "text WinTitle", "text WinGoldValue", "quit"]
    return lines


def timeout(scene, game_map):
    level = 10 * game_map + 1
    seconds = level * 5 + 300
    lines = start(level, game_map, "# The first story day of the map lost on time-out (a clock of %d s): the lose "
                                   "panel, and no win after it." % seconds)
    lines += ["wait 1", "text Clock", "wait %d" % seconds, "get EndLevel", "text LoseTitle", "text Clock", "wait 1",
              "get EndLevel", "quit"]
    return lines


def survival(scene, game_map):
    lines = ["#> scene Loading", "# A survival wave on the map: the warm-up counts down, then the spawn points are "
             "released with the\n# wave's sound; the five Vornas are out from the start.",
             "set SurvivalMode 1", "set Easy1 1", "set Robot1 1", "set Vorna1 1", "set Level 1",
             "set Map %d" % game_map, "wait 2.1", "expect-scene SCENE", "frames 1",
             "# Five of them taser and club a player who stands still: he outlasts them here, as the wave is what "
             "is tested.", "set-field FPSPlayer.invulnerable true", "text BeginTitle",
             "text WarmupReadout", "count AI", "wait 20", "text WarmupReadout", "field NpcSpawnPoint.pauseSpawning",
             "wait 12", "field WaveManager.fxPlayed", "field NpcSpawnPoint.pauseSpawning Spawner0",
             "wait-until field NpcSpawnPoint.spawnedCount >= 1 Spawner0 10", "count AI", "get EndLevel", "quit"]
    return lines


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit("usage: scripts/new-map-tests.py SCENE MAP")
    scene, game_map = sys.argv[1], int(sys.argv[2])
    for kind, make in (("win", win), ("timeout", timeout), ("survival", survival)):
        path = os.path.join(ROOT, "tests", "e2e", "map-%s-%s.script" % (scene, kind))
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(make(scene, game_map)).replace("SCENE", scene) + "\n")
        print(path)


if __name__ == "__main__":
    main()
