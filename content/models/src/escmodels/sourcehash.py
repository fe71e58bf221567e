"""The hash of a model's sources: its script and every module of the model library it imports.

Plain Python, no Blender: the build stores this hash in each .glb (asset.extras.sourceHash) and the
stale-model check recomputes it, so both sides must use this one function.
"""

import ast
import hashlib
import os

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# Library files that never shape an exported file (the preview renders only look at the model).
NOT_OUTPUT = {"escmodels/preview.py"}


def runner(src):
    """The build runner's own code shapes every file it exports."""
    return os.path.join(src, "escmodels", "build.py")


def _module_file(name, src):
    """The library file of a dotted module name, or None for modules outside `src`."""
    base = os.path.join(src, *name.split("."))
    for path in (base + ".py", os.path.join(base, "__init__.py")):
        if os.path.isfile(path):
            return path
    return None


def _imports(path, src):
    with open(path, "rb") as f:
        tree = ast.parse(f.read(), filename=path)
    names = []
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            names += [alias.name for alias in node.names]
        elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            names.append(node.module)
            names += [node.module + "." + alias.name for alias in node.names]
    found = []
    for name in names:
        parts = name.split(".")
        # "import a.b.c" also runs a/__init__.py and a/b/__init__.py.
        for i in range(1, len(parts) + 1):
            path_i = _module_file(".".join(parts[:i]), src)
            if path_i and path_i not in found:
                found.append(path_i)
    return found


def sources(script, src=SRC):
    """Every file the model made by `script` depends on, sorted by path."""
    todo = [os.path.abspath(script), runner(src)]
    seen = set()
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        if os.path.isfile(path):
            todo += _imports(path, src)
    return sorted(seen)


def source_hash(script, src=SRC):
    digest = hashlib.sha256()
    for path in sources(script, src):
        rel = os.path.relpath(path, src).replace(os.sep, "/")
        if not os.path.isfile(path) or rel in NOT_OUTPUT:
            continue
        digest.update(rel.encode("utf-8") + b"\0")
        with open(path, "rb") as f:
            digest.update(f.read())
        digest.update(b"\0")
    return digest.hexdigest()
