"""Materials: flat colours and small packed procedural textures, one Principled BSDF each.

Specular is left at its default so the exporter needs no extension; roughness is high for the
matte low-poly look. Materials are shared by name within a model.
"""

import bpy
import numpy as np

from escmodels import textures


def _principled(name):
    mat = bpy.data.materials.get(name)
    if mat is not None:
        return mat, None
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    return mat, bsdf


def color(name, rgb, roughness=0.85, metallic=0.0, emissive=None, alpha=None):
    """A flat colour. `emissive` (rgb) makes it glow (lamps, eyes, screens)."""
    mat, bsdf = _principled(name)
    if bsdf is None:
        return mat
    rgba = (rgb[0], rgb[1], rgb[2], 1.0)
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    mat.diffuse_color = rgba
    if emissive is not None:
        bsdf.inputs["Emission"].default_value = (emissive[0], emissive[1], emissive[2], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha is not None:
        bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = "BLEND"
    return mat


def _image(name, pixels):
    """A packed image from an (h, w, 3) array in [0, 1] (row 0 at the top)."""
    h, w = pixels.shape[:2]
    img = bpy.data.images.new(name, w, h, alpha=False)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[:, :, :3] = pixels[::-1]  # Blender stores the bottom row first
    img.pixels.foreach_set(rgba.ravel())
    img.file_format = "PNG"
    img.pack()
    return img


def textured(name, pixels, roughness=0.85, metallic=0.0):
    """A material whose base colour is the given texture (see textures.py), repeating."""
    mat, bsdf = _principled(name)
    if bsdf is None:
        return mat
    tree = mat.node_tree
    tex = tree.nodes.new("ShaderNodeTexImage")
    tex.image = _image(name, pixels)
    tex.interpolation = "Linear"
    tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    mean = pixels.reshape(-1, 3).mean(axis=0)
    mat.diffuse_color = (float(mean[0]), float(mean[1]), float(mean[2]), 1.0)
    return mat


# The shared palette: every model picks its colours from here so that they sit together.
PALETTE = {
    "skin_light": (0.87, 0.67, 0.53),
    "skin_mid": (0.72, 0.50, 0.36),
    "skin_dark": (0.42, 0.28, 0.19),
    "skin_zombie": (0.49, 0.60, 0.42),
    "skin_zombie_pale": (0.62, 0.66, 0.55),
    "skin_zombie_dark": (0.36, 0.45, 0.33),
    "hair_grey": (0.72, 0.72, 0.74),
    "hair_brown": (0.28, 0.17, 0.09),
    "hair_black": (0.07, 0.06, 0.06),
    "hair_blond": (0.80, 0.65, 0.35),
    "cloth_blue": (0.18, 0.28, 0.55),
    "cloth_red": (0.62, 0.14, 0.12),
    "cloth_green": (0.24, 0.38, 0.20),
    "cloth_olive": (0.33, 0.36, 0.20),
    "cloth_brown": (0.38, 0.26, 0.16),
    "cloth_grey": (0.42, 0.42, 0.44),
    "cloth_dark": (0.13, 0.13, 0.15),
    "cloth_purple": (0.40, 0.22, 0.45),
    "cloth_yellow": (0.85, 0.68, 0.18),
    "cloth_white": (0.86, 0.86, 0.82),
    "denim": (0.22, 0.30, 0.45),
    "shoe": (0.12, 0.10, 0.09),
    "blood": (0.40, 0.04, 0.03),
    "eye": (0.05, 0.05, 0.05),
    "eye_zombie": (0.85, 0.80, 0.30),
    "gunmetal": (0.16, 0.17, 0.18),
    "steel": (0.60, 0.61, 0.63),
    "wood_gun": (0.45, 0.25, 0.12),
    "wood_light": (0.66, 0.48, 0.30),
    "wood_dark": (0.32, 0.20, 0.12),
    "polymer": (0.10, 0.10, 0.10),
    "player_jacket": (0.2, 0.33, 0.28),
    "robot_body": (0.55, 0.58, 0.62),
    "robot_dark": (0.20, 0.22, 0.25),
    "robot_glow": (0.2, 0.9, 1.0),
}


def pal(key):
    return PALETTE[key]
