"""Reading and rewriting the JSON chunk of a binary glTF (.glb) file. Plain Python, no Blender."""

import json
import struct

MAGIC = 0x46546C67  # "glTF"
CHUNK_JSON = 0x4E4F534A
CHUNK_BIN = 0x004E4942


class GlbError(ValueError):
    pass


def split(data):
    """Returns (json dict, binary chunk bytes or None) of a .glb file's bytes."""
    if len(data) < 20:
        raise GlbError("shorter than a glb header")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != MAGIC or version != 2:
        raise GlbError("not a glTF 2.0 binary file")
    if length != len(data):
        raise GlbError(f"header says {length} bytes, file has {len(data)}")
    chunk_len, chunk_type = struct.unpack_from("<II", data, 12)
    if chunk_type != CHUNK_JSON or 20 + chunk_len > len(data):
        raise GlbError("first chunk is not a complete JSON chunk")
    doc = json.loads(data[20 : 20 + chunk_len].decode("utf-8"))
    rest = 20 + chunk_len
    binary = None
    if rest + 8 <= len(data):
        bin_len, bin_type = struct.unpack_from("<II", data, rest)
        if bin_type != CHUNK_BIN or rest + 8 + bin_len > len(data):
            raise GlbError("second chunk is not a complete binary chunk")
        binary = data[rest + 8 : rest + 8 + bin_len]
    return doc, binary


def join(doc, binary):
    """The .glb bytes of a JSON document and an optional binary chunk (both padded to 4 bytes)."""
    text = json.dumps(doc, separators=(",", ":"), sort_keys=False).encode("utf-8")
    text += b" " * (-len(text) % 4)
    out = struct.pack("<II", len(text), CHUNK_JSON) + text
    if binary is not None:
        binary = binary + b"\0" * (-len(binary) % 4)
        out += struct.pack("<II", len(binary), CHUNK_BIN) + binary
    return struct.pack("<III", MAGIC, 2, 12 + len(out)) + out


def read(path):
    with open(path, "rb") as f:
        return split(f.read())


def write(path, doc, binary):
    with open(path, "wb") as f:
        f.write(join(doc, binary))


def triangles(doc):
    """Triangles drawn by every mesh node of the file (a mesh used twice counts twice)."""
    per_mesh = []
    for mesh in doc.get("meshes", []):
        count = 0
        for prim in mesh.get("primitives", []):
            mode = prim.get("mode", 4)
            if mode != 4:
                continue
            if "indices" in prim:
                count += doc["accessors"][prim["indices"]]["count"] // 3
            else:
                count += doc["accessors"][prim["attributes"]["POSITION"]]["count"] // 3
        per_mesh.append(count)
    return sum(per_mesh[node["mesh"]] for node in doc.get("nodes", []) if "mesh" in node)


def bones(doc):
    """Names of the joints of every skin, in order, without repeats."""
    names = []
    for skin in doc.get("skins", []):
        for joint in skin.get("joints", []):
            name = doc["nodes"][joint].get("name", "")
            if name not in names:
                names.append(name)
    return names


def node_names(doc):
    return [node.get("name", "") for node in doc.get("nodes", [])]


def clip_names(doc):
    return [anim.get("name", "") for anim in doc.get("animations", [])]


def canonical_indices(doc, binary):
    """The binary chunk with every triangle list in one order: each triangle starts at its
    smallest index (winding kept) and the triangles are sorted. Blender's exporter writes the same
    triangles in a different order from run to run; this makes the files byte-identical."""
    out = bytearray(binary)
    formats = {5121: "B", 5123: "H", 5125: "I"}
    for mesh in doc.get("meshes", []):
        for prim in mesh.get("primitives", []):
            if prim.get("mode", 4) != 4 or "indices" not in prim:
                continue
            acc = doc["accessors"][prim["indices"]]
            view = doc["bufferViews"][acc["bufferView"]]
            fmt = formats[acc["componentType"]]
            start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
            count = acc["count"] - acc["count"] % 3
            values = struct.unpack_from(f"<{count}{fmt}", out, start)
            tris = []
            for i in range(0, count, 3):
                t = values[i : i + 3]
                k = t.index(min(t))
                tris.append(t[k:] + t[:k])
            tris.sort()
            struct.pack_into(f"<{count}{fmt}", out, start, *[v for t in tris for v in t])
    return bytes(out)


_COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}
_SIZES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
_REST = {"translation": (0, 0, 0), "rotation": (0, 0, 0, 1), "scale": (1, 1, 1)}


def _floats(doc, binary, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    n = _COMPONENTS[acc["type"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    stride = view.get("byteStride", 0)
    if acc["componentType"] != 5126 or (stride and stride != 4 * n):
        return None
    values = struct.unpack_from(f"<{acc['count'] * n}f", binary, start)
    return [values[i : i + n] for i in range(0, len(values), n)]


def _at_rest(values, rest, path):
    for v in values:
        same = all(abs(a - b) < 1e-5 for a, b in zip(v, rest))
        if path == "rotation":  # q and -q are the same rotation
            same = same or all(abs(a + b) < 1e-5 for a, b in zip(v, rest))
        if not same:
            return False
    return True


def drop_rest_channels(doc, binary):
    """Removes every animation channel that holds its node at rest in every clip (the exporter
    samples every bone's translation, rotation and scale in every clip, though most never move
    from rest), then the data no longer used. A node no clip moves simply stays at rest, so the
    clips play the same. Returns the new binary chunk; `doc` is changed in place."""
    users = {}
    for a, anim in enumerate(doc.get("animations", [])):
        for c, ch in enumerate(anim["channels"]):
            target = ch["target"]
            if "node" in target:
                users.setdefault((target["node"], target["path"]), []).append((a, c))
    drop = set()
    for (node, path), uses in users.items():
        if path not in _REST:
            continue
        rest = doc["nodes"][node].get(path, _REST[path])
        constant = True
        for a, c in uses:
            anim = doc["animations"][a]
            sampler = anim["samplers"][anim["channels"][c]["sampler"]]
            values = _floats(doc, binary, sampler["output"])
            if values is None or not _at_rest(values, rest, path):
                constant = False
                break
        if constant:
            drop.update(uses)
    for a, anim in enumerate(doc.get("animations", [])):
        kept = [ch for c, ch in enumerate(anim["channels"]) if (a, c) not in drop]
        used = sorted({ch["sampler"] for ch in kept})
        remap = {old: new for new, old in enumerate(used)}
        anim["samplers"] = [anim["samplers"][i] for i in used]
        for ch in kept:
            ch["sampler"] = remap[ch["sampler"]]
        anim["channels"] = kept
    return compact(doc, binary)


def compact(doc, binary):
    """Drops accessors and buffer views nothing refers to and packs the binary chunk."""
    refs = []  # (holder dict, key) pairs that name an accessor

    for mesh in doc.get("meshes", []):
        for prim in mesh.get("primitives", []):
            refs += [(prim["attributes"], k) for k in prim["attributes"]]
            if "indices" in prim:
                refs.append((prim, "indices"))
            for target in prim.get("targets", []):
                refs += [(target, k) for k in target]
    for skin in doc.get("skins", []):
        if "inverseBindMatrices" in skin:
            refs.append((skin, "inverseBindMatrices"))
    for anim in doc.get("animations", []):
        for sampler in anim["samplers"]:
            refs += [(sampler, "input"), (sampler, "output")]
    used = sorted({holder[key] for holder, key in refs})
    remap = {old: new for new, old in enumerate(used)}
    for holder, key in refs:
        holder[key] = remap[holder[key]]
    doc["accessors"] = [doc["accessors"][i] for i in used]

    view_refs = [(acc, "bufferView") for acc in doc["accessors"] if "bufferView" in acc]
    view_refs += [(img, "bufferView") for img in doc.get("images", []) if "bufferView" in img]
    views = sorted({holder[key] for holder, key in view_refs})
    out = bytearray()
    new_views = []
    for old in views:
        view = dict(doc["bufferViews"][old])
        start = view.get("byteOffset", 0)
        out += b"\0" * (-len(out) % 4)
        view["byteOffset"] = len(out)
        out += binary[start : start + view["byteLength"]]
        new_views.append(view)
    vremap = {old: new for new, old in enumerate(views)}
    for holder, key in view_refs:
        holder[key] = vremap[holder[key]]
    doc["bufferViews"] = new_views
    out += b"\0" * (-len(out) % 4)
    if doc.get("buffers"):
        doc["buffers"][0]["byteLength"] = len(out)
    return bytes(out)


def accessor_problems(doc, binary):
    """Accessors or views that reach past their data: what a broken file would show."""
    problems = []
    size = len(binary or b"")
    for i, view in enumerate(doc.get("bufferViews", [])):
        if view.get("byteOffset", 0) + view["byteLength"] > size:
            problems.append(f"buffer view {i} ends past the binary chunk")
    for i, acc in enumerate(doc.get("accessors", [])):
        if "bufferView" not in acc:
            continue
        if acc["bufferView"] >= len(doc.get("bufferViews", [])):
            problems.append(f"accessor {i} names a missing buffer view")
            continue
        view = doc["bufferViews"][acc["bufferView"]]
        if acc.get("type") not in _COMPONENTS or acc.get("componentType") not in _SIZES:
            problems.append(f"accessor {i} has an unknown type")
            continue
        n = _COMPONENTS[acc["type"]] * _SIZES[acc["componentType"]]
        stride = view.get("byteStride", n)
        end = acc.get("byteOffset", 0) + stride * (acc["count"] - 1) + n
        if end > view["byteLength"]:
            problems.append(f"accessor {i} reads past its buffer view")
    return problems
