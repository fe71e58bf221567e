"""The game's data files under content/data, read and checked once for every script that needs
them: scripts/gen-menus.py (captions and cards) and scripts/gen-game-data.py (the C++ tables).

A file that breaks a rule stops the script with the file, the entry and what was expected.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "content", "data")
SHOP_FILE = os.path.join(DATA, "shop.json")
MAPS_FILE = os.path.join(DATA, "maps.json")


class DataError(Exception):
    pass


def _load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise DataError("%s: cannot read: %s" % (path, e.strerror))
    except json.JSONDecodeError as e:
        raise DataError("%s:%d:%d: not JSON: %s" % (path, e.lineno, e.colno, e.msg))


def _need(cond, path, where, what):
    if not cond:
        raise DataError("%s: %s: %s" % (os.path.relpath(path, ROOT), where, what))


def _int(value, path, where, low=0):
    _need(isinstance(value, int) and not isinstance(value, bool) and value >= low, path, where,
          "expected a whole number >= %d, got %r" % (low, value))
    return value


def _name(value, path, where):
    _need(isinstance(value, str) and value.isidentifier(), path, where, "expected a name, got %r" % (value,))
    return value


def load_shop(path=SHOP_FILE):
    """The shop: {"pages": [{"page", "weapons": [weapon]}], "soldier": item}. Each weapon has name, label,
    price and optional "ammo" and "damage" upgrades, each with key, step, below and price."""
    doc = _load(path)
    _need(isinstance(doc, dict), path, "/", "expected an object")
    pages = doc.get("pages")
    _need(isinstance(pages, list) and pages, path, "/pages", "expected a list of pages")
    names = set()
    for i, page in enumerate(pages):
        where = "/pages/%d" % i
        _need(isinstance(page, dict), path, where, "expected an object")
        _name(page.get("page"), path, where + "/page")
        weapons = page.get("weapons")
        _need(isinstance(weapons, list) and weapons, path, where + "/weapons", "expected a list of weapons")
        for j, w in enumerate(weapons):
            wwhere = "%s/weapons/%d" % (where, j)
            _need(isinstance(w, dict), path, wwhere, "expected an object")
            name = _name(w.get("name"), path, wwhere + "/name")
            _need(name not in names, path, wwhere + "/name", "%s is sold twice" % name)
            names.add(name)
            _need(isinstance(w.get("label"), str) and w["label"], path, wwhere + "/label", "expected a caption")
            _int(w.get("price"), path, wwhere + "/price")
            _need("ammo" in w or "damage" in w, path, wwhere, "expected an ammo or a damage upgrade")
            for kind in ("ammo", "damage"):
                if kind not in w:
                    continue
                u = w[kind]
                uwhere = "%s/%s" % (wwhere, kind)
                _need(isinstance(u, dict), path, uwhere, "expected an object")
                _int(u.get("step"), path, uwhere + "/step", 1)
                _int(u.get("below"), path, uwhere + "/below", 1)
                _int(u.get("price"), path, uwhere + "/price")
                u["key"] = name + kind.capitalize()
    soldier = doc.get("soldier")
    _need(isinstance(soldier, dict), path, "/soldier", "expected an object")
    _name(soldier.get("name"), path, "/soldier/name")
    _need(isinstance(soldier.get("label"), str), path, "/soldier/label", "expected a caption")
    _int(soldier.get("price"), path, "/soldier/price")
    return doc


def load_maps(path=MAPS_FILE):
    """The maps by number: [{"title", "scene", "levelSelect", "texture", "tint"}]."""
    doc = _load(path)
    maps = doc.get("maps") if isinstance(doc, dict) else None
    _need(isinstance(maps, list) and maps, path, "/maps", "expected a list of maps")
    for i, m in enumerate(maps):
        where = "/maps/%d" % i
        _need(isinstance(m, dict), path, where, "expected an object")
        _need(isinstance(m.get("title"), str) and m["title"], path, where + "/title", "expected a name")
        for key in ("scene", "levelSelect", "texture"):
            _name(m.get(key), path, "%s/%s" % (where, key))
        tint = m.get("tint")
        _need(isinstance(tint, list) and len(tint) == 4 and all(isinstance(c, (int, float)) for c in tint), path,
              where + "/tint", "expected a colour [r, g, b, a]")
    return maps
