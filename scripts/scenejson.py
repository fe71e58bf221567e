"""What the scene generators share: the compact JSON they write and their command line.

    from scenejson import encode, output_folders
"""

import json
import os
import sys

# Lines of the written JSON stay within this width where they can.
LINE_WIDTH = 110


def encode(value, indent=0):
    """JSON with short values on one line: a vector, a colour or a small component reads at a glance,
    and a diff shows the field that changed rather than one number per line."""
    flat = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or not value or indent + len(flat) <= LINE_WIDTH:
        return flat
    if isinstance(value, list) and not any(isinstance(v, (dict, list)) for v in value):
        return flat  # a list of numbers or names stays on one line however long
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + encode(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + encode(v, indent + 2))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def output_folders(root, usage):
    """The scenes and templates folders to write: content/ under `root`, or DIR/ with --out DIR."""
    args = sys.argv[1:]
    base = os.path.join(root, "content")
    if args:
        if len(args) != 2 or args[0] != "--out":
            sys.exit(usage)
        base = args[1]
    scenes, templates = os.path.join(base, "scenes"), os.path.join(base, "templates")
    os.makedirs(scenes, exist_ok=True)
    os.makedirs(templates, exist_ok=True)
    return scenes, templates
