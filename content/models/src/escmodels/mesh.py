"""Building low-poly meshes from parts: boxes, tapered cylinders between two points, spheres.

A `Parts` collects many parts into one mesh. Each part has a material and, for characters, the bone
that moves it (the whole part is weighted 1.0 to that bone: rigid low-poly skinning, no stretching).
Every face gets box-projected UVs in metres / `uv_scale`, so a repeating texture has the same
density everywhere. Faces are flat shaded unless a part asks for smooth shading.
"""

import math

import bmesh
import bpy
from mathutils import Matrix, Vector


def rotation_between(a, b):
    """The rotation matrix (4x4) turning direction a onto direction b."""
    return Vector(a).normalized().rotation_difference(Vector(b).normalized()).to_matrix().to_4x4()


def euler(deg):
    from mathutils import Euler

    return Euler([math.radians(v) for v in deg], "XYZ").to_matrix().to_4x4()


class Parts:
    def __init__(self, uv_scale=0.5):
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.uv = self.bm.loops.layers.uv.verify()
        self.materials = []
        self.groups = []
        self.uv_scale = uv_scale

    # ---- bookkeeping ----------------------------------------------------------------------------
    def _index(self, items, item):
        if item not in items:
            items.append(item)
        return items.index(item)

    def _finish(self, verts, mat, bone, smooth, matrix):
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)
        faces = {f for v in verts for f in v.link_faces}
        mi = self._index(self.materials, mat) if mat is not None else 0
        for f in faces:
            f.material_index = mi
            f.smooth = smooth
            f.normal_update()
            n = f.normal
            axis = max(range(3), key=lambda i: abs(n[i]))
            u_axis, v_axis = [(1, 2), (0, 2), (0, 1)][axis]
            for loop in f.loops:
                co = loop.vert.co
                loop[self.uv].uv = (co[u_axis] / self.uv_scale, co[v_axis] / self.uv_scale)
        if bone is not None:
            gi = self._index(self.groups, bone)
            for v in verts:
                v[self.deform][gi] = 1.0
        return verts

    # ---- parts ----------------------------------------------------------------------------------
    def box(self, size, at=(0, 0, 0), rot=(0, 0, 0), mat=None, bone=None, taper=1.0, smooth=False):
        """A box of `size` (x, y, z) centred at `at`; `taper` scales its top (+z) face in x and y."""
        verts = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        for v in verts:
            s = taper if v.co.z > 0 else 1.0
            v.co = Vector((v.co.x * size[0] * s, v.co.y * size[1] * s, v.co.z * size[2]))
        return self._finish(verts, mat, bone, smooth, Matrix.Translation(at) @ euler(rot))

    def cylinder(self, radius, depth, at=(0, 0, 0), rot=(0, 0, 0), mat=None, bone=None,
                 segments=8, radius2=None, smooth=False, scale=(1, 1)):
        """A cylinder (or cone with `radius2`) along z, centred at `at`."""
        r2 = radius if radius2 is None else radius2
        verts = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segments, radius1=radius,
                                      radius2=r2, depth=depth)["verts"]
        for v in verts:
            v.co.x *= scale[0]
            v.co.y *= scale[1]
        return self._finish(verts, mat, bone, smooth, Matrix.Translation(at) @ euler(rot))

    def limb(self, p0, p1, r0, r1=None, mat=None, bone=None, segments=8, smooth=False,
             scale=(1, 1)):
        """A tapered cylinder from point p0 (radius r0) to p1 (radius r1)."""
        p0, p1 = Vector(p0), Vector(p1)
        r1 = r0 if r1 is None else r1
        d = p1 - p0
        verts = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segments, radius1=r0,
                                      radius2=r1, depth=d.length)["verts"]
        for v in verts:
            v.co.x *= scale[0]
            v.co.y *= scale[1]
        m = Matrix.Translation((p0 + p1) / 2) @ rotation_between((0, 0, 1), d)
        return self._finish(verts, mat, bone, smooth, m)

    def sphere(self, radius, at=(0, 0, 0), mat=None, bone=None, segments=8, rings=6,
               scale=(1, 1, 1), rot=(0, 0, 0), smooth=False):
        verts = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings,
                                          radius=radius)["verts"]
        for v in verts:
            v.co = Vector((v.co.x * scale[0], v.co.y * scale[1], v.co.z * scale[2]))
        return self._finish(verts, mat, bone, smooth, Matrix.Translation(at) @ euler(rot))

    def prism(self, outline, depth, at=(0, 0, 0), rot=(0, 0, 0), mat=None, bone=None,
              axis="x"):
        """An extruded polygon: `outline` is a list of (a, b) points in the plane across `axis`
        (for axis x: (y, z)), extruded by `depth` along the axis, centred."""
        pts = []
        for a, b in outline:
            if axis == "x":
                pts.append(Vector((-depth / 2, a, b)))
            elif axis == "y":
                pts.append(Vector((a, -depth / 2, b)))
            else:
                pts.append(Vector((a, b, -depth / 2)))
        verts = [self.bm.verts.new(p) for p in pts]
        face = self.bm.faces.new(verts)
        offset = {"x": (depth, 0, 0), "y": (0, depth, 0), "z": (0, 0, depth)}[axis]
        ext = bmesh.ops.extrude_face_region(self.bm, geom=[face])
        new_verts = [g for g in ext["geom"] if isinstance(g, bmesh.types.BMVert)]
        bmesh.ops.translate(self.bm, vec=offset, verts=new_verts)
        bmesh.ops.recalc_face_normals(self.bm, faces=list({f for v in verts + new_verts
                                                           for f in v.link_faces}))
        return self._finish(verts + new_verts, mat, bone, False,
                            Matrix.Translation(at) @ euler(rot))

    # ---- output ---------------------------------------------------------------------------------
    def triangles(self):
        return sum(len(f.verts) - 2 for f in self.bm.faces)

    def object(self, name, parent=None):
        """Links the collected parts into the scene as one mesh object and returns it."""
        me = bpy.data.meshes.new(name)
        self.bm.normal_update()
        self.bm.to_mesh(me)
        self.bm.free()
        for mat in self.materials:
            me.materials.append(mat)
        ob = bpy.data.objects.new(name, me)
        bpy.context.scene.collection.objects.link(ob)
        for bone in self.groups:
            ob.vertex_groups.new(name=bone)
        if parent is not None:
            ob.parent = parent
        return ob


def empty(name, at=(0, 0, 0), rot=(0, 0, 0), parent=None):
    """A named point (muzzle, shell ejection, attachment): exported as a node without a mesh."""
    ob = bpy.data.objects.new(name, None)
    ob.empty_display_size = 0.03
    bpy.context.scene.collection.objects.link(ob)
    ob.parent = parent
    ob.location = at
    ob.rotation_euler = [math.radians(v) for v in rot]
    return ob


def mesh_object(name, build, parent=None, at=(0, 0, 0), rot=(0, 0, 0), uv_scale=0.5):
    """A mesh object from a function that adds parts to a `Parts`; placed at `at`."""
    parts = Parts(uv_scale)
    build(parts)
    ob = parts.object(name, parent)
    ob.location = at
    ob.rotation_euler = [math.radians(v) for v in rot]
    return ob
