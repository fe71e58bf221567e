#!/usr/bin/env python3
"""Writes the C++ tables of content/data (shop prices and steps, map names) as one header.

    scripts/gen-game-data.py OUT.hpp    # the build runs this when it configures

The header is rewritten only when its text changes, so an unrelated reconfigure rebuilds nothing.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamedata  # noqa: E402


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def header(shop, maps):
    out = ["#pragma once",
           "// Written by scripts/gen-game-data.py from content/data/shop.json and maps.json; edit those.",
           "",
           "#include <array>",
           "#include <cstdint>",
           "#include <string_view>",
           "",
           "namespace game::data {",
           "",
           "/// An upgrade button: the key it raises (also its operation's name), by `step` while the key",
           "/// is below `limit`, for `price` gold; `ammo` for an ammunition key, else a damage key.",
           "struct ShopUpgrade {",
           "    const char* key;",
           "    std::int32_t step;",
           "    std::int32_t limit;",
           "    std::int32_t price;",
           "    bool ammo;",
           "};",
           "",
           "/// A buy button: the operation, the key it sets to 1 and the price.",
           "struct ShopItem {",
           "    const char* operation;",
           "    const char* key;",
           "    std::int32_t price;",
           "};",
           "",
           "/// A map by its number: the name players see, its scene and its level-select scene.",
           "struct Map {",
           "    std::string_view title;",
           "    std::string_view scene;",
           "    std::string_view levelSelect;",
           "};",
           ""]
    soldier = shop["soldier"]
    for page in shop["pages"]:
        ups, items = [], []
        for w in page["weapons"]:
            for kind in ("ammo", "damage"):
                if kind in w:
                    u = w[kind]
                    ups.append("    {%s, %d, %d, %d, %s}," % (quoted(u["key"]), u["step"], u["below"], u["price"],
                                                             "true" if kind == "ammo" else "false"))
            if w["price"] > 0:
                items.append("    {%s, %s, %d}," % (quoted("Buy" + w["name"]), quoted(w["name"]), w["price"]))
        items.append("    {%s, %s, %d}," % (quoted("Buy" + soldier["name"]), quoted(soldier["name"]),
                                           soldier["price"]))
        name = page["page"]
        out.append("/// %s's upgrades, weapon by weapon (ammunition before damage)." % name)
        out.append("inline constexpr std::array<ShopUpgrade, %d> k%sUpgrades = {{" % (len(ups), name))
        out += ups
        out.append("}};")
        out.append("/// %s's purchases: its weapons that are not free, then the soldier." % name)
        out.append("inline constexpr std::array<ShopItem, %d> k%sItems = {{" % (len(items), name))
        out += items
        out.append("}};")
        out.append("")
    out.append("inline constexpr std::array<Map, %d> kMaps = {{" % len(maps))
    for m in maps:
        out.append("    {%s, %s, %s}," % (quoted(m["title"]), quoted(m["scene"]), quoted(m["levelSelect"])))
    out.append("}};")
    out += ["", "} // namespace game::data", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: scripts/gen-game-data.py OUT.hpp")
    try:
        text = header(gamedata.load_shop(), gamedata.load_maps())
    except gamedata.DataError as e:
        sys.exit(str(e))
    path = sys.argv[1]
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
