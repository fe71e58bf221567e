#!/usr/bin/env python3
"""The data files' reader (scripts/gamedata.py): the committed files load, and each broken file
stops with the file, the entry and what was expected."""

import copy
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import gamedata  # noqa: E402


def shop():
    with open(gamedata.SHOP_FILE, encoding="utf-8") as f:
        return json.load(f)


def maps():
    with open(gamedata.MAPS_FILE, encoding="utf-8") as f:
        return json.load(f)


def broken(doc, path, value):
    """`doc` with the entry at `path` (a list of keys and indices) set to `value`, or removed for
    None."""
    doc = copy.deepcopy(doc)
    node = doc
    for key in path[:-1]:
        node = node[key]
    if value is None:
        del node[path[-1]]
    else:
        node[path[-1]] = value
    return doc


# (loader, broken document, what the message must name)
SHOP_CASES = [
    (broken(shop(), ["pages"], []), "/pages: expected a list of pages"),
    (broken(shop(), ["pages", 0, "weapons", 1, "price"], -5), "/pages/0/weapons/1/price: expected a whole number"),
    (broken(shop(), ["pages", 0, "weapons", 1, "price"], 2.5), "/pages/0/weapons/1/price"),
    (broken(shop(), ["pages", 1, "weapons", 0, "damage", "step"], 0), "/pages/1/weapons/0/damage/step"),
    (broken(shop(), ["pages", 0, "weapons", 0, "ammo", "below"], True), "/pages/0/weapons/0/ammo/below"),
    (broken(shop(), ["pages", 1, "weapons", 2, "damage"], None), "/pages/1/weapons/2: expected an ammo or a damage"),
    (broken(shop(), ["pages", 0, "weapons", 3, "name"], "AK 47"), "/pages/0/weapons/3/name: expected a name"),
    (broken(shop(), ["pages", 1, "weapons", 1, "name"], "M1911"), "/pages/1/weapons/1/name: M1911 is sold twice"),
    (broken(shop(), ["soldier", "price"], None), "/soldier/price"),
]
MAPS_CASES = [
    (broken(maps(), ["maps"], {}), "/maps: expected a list of maps"),
    (broken(maps(), ["maps", 2, "title"], ""), "/maps/2/title: expected a name"),
    (broken(maps(), ["maps", 4, "scene"], "my map"), "/maps/4/scene"),
    (broken(maps(), ["maps", 5, "tint"], [1, 1, 1]), "/maps/5/tint: expected a colour"),
]


class GameData(unittest.TestCase):
    def test_the_committed_files_load(self):
        self.assertEqual(len(gamedata.load_maps()), 6)
        self.assertEqual([p["page"] for p in gamedata.load_shop()["pages"]], ["MenuWeapons", "MenuWeapons2"])

    def check(self, loader, cases):
        for doc, message in cases:
            with self.subTest(message=message), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "data.json")
                with open(path, "w", encoding="utf-8") as f:
                    json.dump(doc, f)
                with self.assertRaises(gamedata.DataError) as raised:
                    loader(path)
                self.assertIn("data.json: " + message, str(raised.exception))

    def test_a_broken_shop_names_the_entry(self):
        self.check(gamedata.load_shop, SHOP_CASES)

    def test_broken_maps_name_the_entry(self):
        self.check(gamedata.load_maps, MAPS_CASES)

    def test_a_file_that_is_not_json_names_its_line(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "data.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write('{\n  "maps": [,]\n}\n')
            with self.assertRaises(gamedata.DataError) as raised:
                gamedata.load_maps(path)
            self.assertIn("data.json:2:", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
