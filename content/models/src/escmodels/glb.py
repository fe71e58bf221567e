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
