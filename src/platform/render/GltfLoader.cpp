/*
 * Loads a glTF file or GLB bytes with tinygltf and converts the parsed model into the engine's
 * ModelData: nodes, skins, materials, images, meshes and animation clips. Both loaders hand the
 * parsed model to convert, which runs a Reader over it; the Reader stops at the first failed step,
 * and its message comes back with a null pointer. Later steps index what earlier ones wrote, so
 * their order matters. Output lists keep the file's order, so the file's indices still hold in
 * them, and the mirroring of X is applied to positions, normals, rotations, matrices and
 * translation keys alike.
 */
#include "platform/render/GltfLoader.hpp"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// glTF is right-handed with the model's front at +Z and its right at -X; the engine is
// left-handed with +X right. Mirroring X keeps up, front, left and right where they belong.
Vec3 toEngine(Vec3 v) {
    // Used for positions, normals and translations; scales go through unchanged, since mirroring a
    // scale from both sides cancels out.
    return {-v.x, v.y, v.z};
}
Quat toEngine(Quat q) {
    // A rotation mirrored across X: its axis mirrors like a pseudo-vector (x kept, y and z
    // flipped), and the mirror reverses the sense of turning.
    return Quat{q.w, q.x, -q.y, -q.z};
}
// Changes the basis of a whole transform: the right-hand mirror takes an engine point into the
// file's space, m acts there, and the left-hand mirror brings the result back. The mirror is its
// own inverse, so no inverse is needed. A translation of (1, 2, 3) becomes (-1, 2, 3), and a pure
// scale stays as it was.
glm::mat4 toEngine(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), Vec3{-1.0f, 1.0f, 1.0f});
    return s * m * s;
}

// How far a quaternion's length may be from 1 and still count as rounding error: 0.995 is accepted
// and then normalised, 1.02 is refused.
constexpr float kUnitTolerance = 0.01f;

// Converts one parsed model. It holds references to both the input and the output, so both must
// outlive it. After a failed step the output stays half built, and the caller has to discard it.
class Reader {
public:
    Reader(const tinygltf::Model& m, ModelData& out) : mIn(m), mOut(out) {}

    bool read(std::string& error) {
        // The order is needed: skins check their joints against the nodes already written, the
        // skinned mesh check needs nodes, skins and meshes, and animations build bone paths from
        // the nodes. The || chain stops at the first step that fails.
        if (!readNodes() || !readSkins() || !readMaterials() || !readImages() || !readMeshes() ||
            !checkSkinnedMeshes() || !readAnimations()) {
            error = mError;
            return false;
        }
        return true;
    }

private:
    bool fail(std::string message) {
        // The first message is kept and later ones are ignored. The result is false either way, so
        // callers can write return fail(...).
        if (mError.empty()) {
            mError = std::move(message);
        }
        return false;
    }

    // The elements of an accessor as floats (components per element given by its type), with
    // every offset checked against its buffer view and buffer.
    bool readAccessor(int index, const std::string& what, int components, std::vector<float>& out) {
        out.clear();
        if (index < 0 || static_cast<std::size_t>(index) >= mIn.accessors.size()) {
            return fail(fmt::format("{}: accessor {} does not exist", what, index));
        }
        const tinygltf::Accessor& a = mIn.accessors[static_cast<std::size_t>(index)];
        const int n = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (n != components) {
            return fail(
                fmt::format("{}: accessor {} has {} components an element, expected {}", what, index, n, components));
        }
        if (a.sparse.isSparse) {
            return fail(fmt::format("{}: accessor {} is sparse (not supported)", what, index));
        }
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (size <= 0) {
            return fail(fmt::format("{}: accessor {} has an unknown component type {}", what, index, a.componentType));
        }
        out.assign(a.count * static_cast<std::size_t>(n), 0.0f);
        if (a.bufferView < 0) {
            return true; // all zeros, as the format says
        }
        if (static_cast<std::size_t>(a.bufferView) >= mIn.bufferViews.size()) {
            return fail(
                fmt::format("{}: accessor {} names buffer view {}, which does not exist", what, index, a.bufferView));
        }
        const tinygltf::BufferView& v = mIn.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= mIn.buffers.size()) {
            return fail(
                fmt::format("{}: buffer view {} names buffer {}, which is missing", what, a.bufferView, v.buffer));
        }
        const tinygltf::Buffer& b = mIn.buffers[static_cast<std::size_t>(v.buffer)];
        // Subtracting after the offset is known to fit avoids a sum of offset and length that
        // could wrap round and pass.
        if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset) {
            return fail(fmt::format("{}: buffer view {} reaches past the end of buffer {} ({} bytes)", what,
                                    a.bufferView, v.buffer, b.data.size()));
        }
        const std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(n);
        // A stride of 0 means tightly packed. Three floats an element take 12 bytes, so element 2
        // starts at byte 24; with an interleaved stride of 32 it starts at byte 64.
        const std::size_t stride = v.byteStride > 0 ? v.byteStride : element;
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44 bytes. With no elements there is nothing to check, and
        // count - 1 would wrap round.
        if (a.count > 0 &&
            (a.byteOffset > v.byteLength || (a.count - 1) * stride + element > v.byteLength - a.byteOffset)) {
            return fail(fmt::format("{}: accessor {} ({} elements) reaches past the end of buffer view {}", what, index,
                                    a.count, a.bufferView));
        }
        const unsigned char* base = b.data.data() + v.byteOffset + a.byteOffset;
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* e = base + i * stride;
            for (int c = 0; c < n; ++c) {
                const unsigned char* p = e + static_cast<std::size_t>(c * size);
                float value = 0.0f;
                switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&value, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = a.normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    const auto s = static_cast<std::int8_t>(*p);
                    // Signed bytes reach -128, and -128 / 127 falls just below -1, so the result
                    // is held at -1. The 16-bit case does the same with -32768.
                    value = a.normalized ? std::max(static_cast<float>(s) / 127.0f, -1.0f) : static_cast<float>(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t u = 0;
                    std::memcpy(&u, p, 2);
                    value = a.normalized ? static_cast<float>(u) / 65535.0f : static_cast<float>(u);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s = 0;
                    std::memcpy(&s, p, 2);
                    value = a.normalized ? std::max(static_cast<float>(s) / 32767.0f, -1.0f) : static_cast<float>(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u = 0;
                    std::memcpy(&u, p, 4);
                    // A float holds whole numbers exactly only up to 2^24, so larger values may be
                    // rounded here; readIndices reads the bytes again for that reason.
                    value = static_cast<float>(u);
                    break;
                }
                default:
                    return fail(fmt::format("{}: accessor {} has an unknown component type", what, index));
                }
                // Only the float case can yield NaN or infinity. Refusing them here means that
                // positions and key times need no such test later.
                if (!std::isfinite(value)) {
                    return fail(fmt::format("{}: accessor {} holds a value that is not a number", what, index));
                }
                out[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(c)] = value;
            }
        }
        return true;
    }

    // Whole-number indices (vertex indices, joints) read exactly, not through floats.
    bool readIndices(int index, const std::string& what, std::vector<std::uint32_t>& out) {
        std::vector<float> values;
        // The raw read below makes no bounds checks of its own and relies on the ones made by this
        // call.
        if (!readAccessor(index, what, 1, values)) {
            return false;
        }
        const tinygltf::Accessor& a = mIn.accessors[static_cast<std::size_t>(index)];
        if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT && a.bufferView >= 0) {
            // Exact for values past 2^24.
            const tinygltf::BufferView& v = mIn.bufferViews[static_cast<std::size_t>(a.bufferView)];
            const unsigned char* base =
                mIn.buffers[static_cast<std::size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
            const std::size_t stride = v.byteStride > 0 ? v.byteStride : 4;
            out.resize(a.count);
            for (std::size_t i = 0; i < a.count; ++i) {
                std::memcpy(&out[i], base + i * stride, 4);
            }
            return true;
        }
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            return fail(fmt::format("{}: accessor {} must hold unsigned whole numbers", what, index));
        }
        out.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            out[i] = static_cast<std::uint32_t>(values[i]);
        }
        return true;
    }

    std::string nodeLabel(std::size_t i) const { return fmt::format("node {} \"{}\"", i, mIn.nodes[i].name); }

    bool readNodes() {
        const std::size_t count = mIn.nodes.size();
        // All nodes exist before any is filled in, because a node may list a child that comes
        // later, and the reference to the current node must stay valid while the child's parent is
        // set.
        mOut.nodes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const tinygltf::Node& n = mIn.nodes[i];
            ModelNode& node = mOut.nodes[i];
            // Unnamed nodes get a name from their index, such as "node 3", so that no part of a
            // path is empty.
            node.name = n.name.empty() ? fmt::format("node {}", i) : n.name;
            // A slash would cut the node's path in two.
            std::replace(node.name.begin(), node.name.end(), '/', '_');
            // When a matrix is given, the separate parts are not looked at. The matrix is mirrored
            // whole and then split, so its parts come out in engine space and need no mirroring of
            // their own.
            if (n.matrix.size() == 16) {
                glm::dmat4 d = glm::make_mat4(n.matrix.data());
                const glm::mat4 m = toEngine(glm::mat4(d));
                Vec3 skew{0.0f};
                Vec4 perspective{0.0f};
                // Decomposition fails for a matrix that cannot be inverted, for instance one with
                // a zero scale.
                if (!glm::decompose(m, node.scale, node.rotation, node.position, skew, perspective)) {
                    return fail(nodeLabel(i) + ": its matrix is not a position, rotation and scale");
                }
                node.rotation = glm::normalize(node.rotation);
            } else {
                if (n.translation.size() == 3) {
                    node.position = toEngine(Vec3{n.translation[0], n.translation[1], n.translation[2]});
                }
                if (n.rotation.size() == 4) {
                    // The file stores x, y, z, w, while the Quat constructor takes w first.
                    const Quat q{static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])};
                    const float length = glm::length(q);
                    // A zero length must be caught before normalize, which would divide by it.
                    if (!std::isfinite(length) || std::abs(length - 1.0f) > kUnitTolerance) {
                        return fail(
                            fmt::format("{}: rotation is not a unit quaternion (length {:.3f})", nodeLabel(i), length));
                    }
                    node.rotation = toEngine(glm::normalize(q));
                }
                if (n.scale.size() == 3) {
                    node.scale = Vec3{n.scale[0], n.scale[1], n.scale[2]};
                }
            }
            // One test covers six numbers: a NaN or infinity in any term makes the whole sum NaN
            // or infinite.
            if (!std::isfinite(node.position.x + node.position.y + node.position.z + node.scale.x + node.scale.y +
                               node.scale.z)) {
                return fail(nodeLabel(i) + ": its position or scale is not a number");
            }
            // Checked against the input lists, because meshes and skins are not converted yet.
            // Each becomes one entry at the same index, so the numbers also fit the output. A
            // negative index means none.
            if (n.mesh >= 0 && static_cast<std::size_t>(n.mesh) >= mIn.meshes.size()) {
                return fail(fmt::format("{}: mesh {} does not exist", nodeLabel(i), n.mesh));
            }
            if (n.skin >= 0 && static_cast<std::size_t>(n.skin) >= mIn.skins.size()) {
                return fail(fmt::format("{}: skin {} does not exist", nodeLabel(i), n.skin));
            }
            node.mesh = n.mesh;
            node.skin = n.skin;
            for (const int c : n.children) {
                if (c < 0 || static_cast<std::size_t>(c) >= count) {
                    return fail(fmt::format("{}: child {} does not exist", nodeLabel(i), c));
                }
                ModelNode& child = mOut.nodes[static_cast<std::size_t>(c)];
                // Each node may have one parent. This also refuses a child listed twice by the
                // same node, and a node that lists itself.
                if (child.parent >= 0 || static_cast<std::size_t>(c) == i) {
                    return fail(fmt::format("{}: child {} already has a parent", nodeLabel(i), c));
                }
                child.parent = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        // A loop of parents would have no root.
        for (std::size_t i = 0; i < count; ++i) {
            // A chain without a loop has at most count - 1 parents above a node, so more than
            // count steps proves a loop. Without this check pathOf would never end. Two nodes that
            // name each other as children pass the test above and are caught here.
            std::size_t steps = 0;
            for (int p = mOut.nodes[i].parent; p >= 0; p = mOut.nodes[static_cast<std::size_t>(p)].parent) {
                if (++steps > count) {
                    return fail(nodeLabel(i) + ": its parents form a loop");
                }
            }
        }
        // Only one scene supplies the roots: the default one, or the first when none is named.
        // Nodes that it does not reach stay in the node list, so indices still hold.
        const int scene = mIn.defaultScene >= 0 ? mIn.defaultScene : 0;
        if (!mIn.scenes.empty()) {
            if (static_cast<std::size_t>(scene) >= mIn.scenes.size()) {
                return fail(fmt::format("the default scene {} does not exist", scene));
            }
            for (const int r : mIn.scenes[static_cast<std::size_t>(scene)].nodes) {
                // The parents are complete by now, so a listed node that has one is refused; it
                // would otherwise be both a root and a child.
                if (r < 0 || static_cast<std::size_t>(r) >= count ||
                    mOut.nodes[static_cast<std::size_t>(r)].parent >= 0) {
                    return fail(fmt::format("scene {} names node {}, which is not a root node", scene, r));
                }
                mOut.roots.push_back(r);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                if (mOut.nodes[i].parent < 0) {
                    mOut.roots.push_back(static_cast<int>(i));
                }
            }
        }
        return true;
    }

    // Joint order is kept, because vertices name joints by their position in this list, not by
    // node number. If joints is [7, 4], a vertex's joint 1 is node 4.
    bool readSkins() {
        std::vector<float> values;
        for (std::size_t i = 0; i < mIn.skins.size(); ++i) {
            const tinygltf::Skin& s = mIn.skins[i];
            const std::string what = fmt::format("skin {} \"{}\"", i, s.name);
            if (s.joints.empty()) {
                return fail(what + ": has no joints");
            }
            ModelSkin skin;
            for (const int j : s.joints) {
                if (j < 0 || static_cast<std::size_t>(j) >= mOut.nodes.size()) {
                    return fail(fmt::format("{}: joint {} is not a node", what, j));
                }
                skin.joints.push_back(j);
            }
            // A skin without matrices keeps identity for each joint, which the format defines as
            // the default.
            skin.inverseBind.assign(skin.joints.size(), glm::mat4(1.0f));
            if (s.inverseBindMatrices >= 0) {
                if (!readAccessor(s.inverseBindMatrices, what + " inverse bind matrices", 16, values)) {
                    return false;
                }
                if (values.size() < skin.joints.size() * 16) {
                    return fail(fmt::format("{}: {} inverse bind matrices for {} joints", what, values.size() / 16,
                                            skin.joints.size()));
                }
                for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                    skin.inverseBind[j] = toEngine(glm::make_mat4(values.data() + j * 16));
                }
            }
            mOut.skins.push_back(std::move(skin));
        }
        return true;
    }

    bool readMaterials() {
        for (std::size_t i = 0; i < mIn.materials.size(); ++i) {
            const tinygltf::Material& m = mIn.materials[i];
            ModelMaterial out;
            out.name = m.name;
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) {
                out.baseColor = Color{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                      static_cast<float>(f[3])};
            }
            // A texture is only a step on the way to an image, so the image's index is stored
            // directly: texture 2 with source 0 gives baseColorImage 0. The index fits mOut.images
            // because readImages later writes one entry per input image, in order.
            if (const int t = m.pbrMetallicRoughness.baseColorTexture.index; t >= 0) {
                if (static_cast<std::size_t>(t) >= mIn.textures.size() ||
                    mIn.textures[static_cast<std::size_t>(t)].source < 0 ||
                    static_cast<std::size_t>(mIn.textures[static_cast<std::size_t>(t)].source) >= mIn.images.size()) {
                    return fail(fmt::format("material {} \"{}\": texture {} has no image", i, m.name, t));
                }
                out.baseColorImage = mIn.textures[static_cast<std::size_t>(t)].source;
            }
            if (m.emissiveFactor.size() == 3) {
                out.emissive = Vec3{m.emissiveFactor[0], m.emissiveFactor[1], m.emissiveFactor[2]};
            }
            out.alphaMode = m.alphaMode == "BLEND"  ? AlphaMode::blend
                            : m.alphaMode == "MASK" ? AlphaMode::mask
                                                    : AlphaMode::opaque;
            out.alphaCutoff = static_cast<float>(m.alphaCutoff);
            out.doubleSided = m.doubleSided;
            mOut.materials.push_back(std::move(out));
        }
        return true;
    }

    bool readImages() {
        for (std::size_t i = 0; i < mIn.images.size(); ++i) {
            const tinygltf::Image& im = mIn.images[i];
            // The size test protects the copy below, which reads width * height * component bytes
            // without further checks. Greyscale and 16-bit pictures are refused rather than
            // converted.
            if (im.width <= 0 || im.height <= 0 || im.bits != 8 || (im.component != 3 && im.component != 4) ||
                im.image.size() < static_cast<std::size_t>(im.width) * static_cast<std::size_t>(im.height) *
                                      static_cast<std::size_t>(im.component)) {
                return fail(fmt::format("image {} \"{}\": not an 8-bit RGB or RGBA picture", i, im.name));
            }
            Image out;
            out.width = im.width;
            out.height = im.height;
            out.rgba.resize(static_cast<std::size_t>(im.width) * static_cast<std::size_t>(im.height) * 4);
            // The file's rows run top to bottom; an Image's bottom to top (texture coordinates
            // flip to match).
            for (int y = 0; y < im.height; ++y) {
                for (int x = 0; x < im.width; ++x) {
                    // Row y of the output comes from row height - 1 - y of the input: in a picture
                    // 4 rows high, output row 0 reads input row 3.
                    const std::size_t from =
                        (static_cast<std::size_t>(im.height - 1 - y) * static_cast<std::size_t>(im.width) +
                         static_cast<std::size_t>(x)) *
                        static_cast<std::size_t>(im.component);
                    const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(im.width) +
                                            static_cast<std::size_t>(x)) *
                                           4;
                    for (int c = 0; c < 4; ++c) {
                        out.rgba[to + static_cast<std::size_t>(c)] =
                            c < im.component ? im.image[from + static_cast<std::size_t>(c)] : 255;
                    }
                }
            }
            mOut.images.push_back(std::move(out));
        }
        return true;
    }

    // Each primitive becomes a Mesh of its own with its material index. The values vector is a
    // scratch buffer that is overwritten by the next read, so one attribute has to be copied out
    // before another is read into it.
    bool readMeshes() {
        std::vector<float> values;
        for (std::size_t mi = 0; mi < mIn.meshes.size(); ++mi) {
            const tinygltf::Mesh& m = mIn.meshes[mi];
            ModelMesh out;
            out.name = m.name;
            for (std::size_t pi = 0; pi < m.primitives.size(); ++pi) {
                const tinygltf::Primitive& p = m.primitives[pi];
                const std::string what = fmt::format("mesh {} \"{}\" primitive {}", mi, m.name, pi);
                // A mode of -1 is accepted as unset, for which the format's default is triangles.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                    return fail(what + ": only triangles are supported");
                }
                if (p.material >= 0 && static_cast<std::size_t>(p.material) >= mIn.materials.size()) {
                    return fail(fmt::format("{}: material {} does not exist", what, p.material));
                }
                auto mesh = std::make_shared<Mesh>();
                const auto position = p.attributes.find("POSITION");
                if (position == p.attributes.end()) {
                    return fail(what + ": has no POSITION");
                }
                if (!readAccessor(position->second, what + " POSITION", 3, values)) {
                    return false;
                }
                const std::size_t vertices = values.size() / 3;
                for (std::size_t v = 0; v < vertices; ++v) {
                    mesh->positions.push_back(toEngine(Vec3{values[v * 3], values[v * 3 + 1], values[v * 3 + 2]}));
                }
                // Reads an optional attribute into a buffer: 1 when read, 0 when the primitive
                // lacks it, -1 on failure. The three results matter because a missing attribute is
                // fine while a broken one must stop the load. On -1 the message has already been
                // recorded, so callers just return false.
                auto attribute = [&](const char* name, int components, std::vector<float>& into) -> int {
                    const auto it = p.attributes.find(name);
                    if (it == p.attributes.end()) {
                        return 0;
                    }
                    if (!readAccessor(it->second, what + " " + name, components, into)) {
                        return -1;
                    }
                    if (into.size() / static_cast<std::size_t>(components) != vertices) {
                        fail(fmt::format("{}: {} has {} elements for {} vertices", what, name,
                                         into.size() / static_cast<std::size_t>(components), vertices));
                        return -1;
                    }
                    return 1;
                };
                int got = attribute("NORMAL", 3, values);
                if (got < 0) {
                    return false;
                }
                if (got > 0) {
                    for (std::size_t v = 0; v < vertices; ++v) {
                        mesh->normals.push_back(toEngine(Vec3{values[v * 3], values[v * 3 + 1], values[v * 3 + 2]}));
                    }
                }
                got = attribute("TEXCOORD_0", 2, values);
                if (got < 0) {
                    return false;
                }
                for (std::size_t v = 0; v < vertices; ++v) {
                    // Flips v to go with the flipped image rows: 0.25 becomes 0.75. Without
                    // coordinates each vertex gets (0, 0), so uvs always has one entry a vertex.
                    mesh->uvs.push_back(got > 0 ? Vec2{values[v * 2], 1.0f - values[v * 2 + 1]} : Vec2{0.0f});
                }
                // Joints and weights are needed side by side, so weights get a buffer of their
                // own. They are read only when joints are present; weights alone have no effect.
                std::vector<float> weights;
                const int hasJoints = attribute("JOINTS_0", 4, values);
                const int hasWeights = hasJoints > 0 ? attribute("WEIGHTS_0", 4, weights) : 0;
                if (hasJoints < 0 || hasWeights < 0) {
                    return false;
                }
                if (hasJoints > 0 && hasWeights == 0) {
                    return fail(what + ": has JOINTS_0 without WEIGHTS_0");
                }
                if (hasJoints > 0) {
                    for (std::size_t v = 0; v < vertices; ++v) {
                        std::array<std::uint16_t, 4> j{};
                        Vec4 w{weights[v * 4], weights[v * 4 + 1], weights[v * 4 + 2], weights[v * 4 + 3]};
                        for (std::size_t c = 0; c < 4; ++c) {
                            const float value = values[v * 4 + c];
                            // Tested before the cast, since converting a float outside the range
                            // of a 16-bit number is undefined. Whether the joint exists in the
                            // skin is checked later, because the skin belongs to the node.
                            if (value < 0.0f || value > 65535.0f || w[static_cast<int>(c)] < 0.0f) {
                                return fail(fmt::format("{}: vertex {} has a joint or weight out of range", what, v));
                            }
                            j[c] = static_cast<std::uint16_t>(value);
                        }
                        const float sum = w.x + w.y + w.z + w.w;
                        // Scales the weights to a sum of 1: (1, 1, 2, 0) becomes (0.25, 0.25, 0.5,
                        // 0). If all are zero, the vertex follows its first joint fully, as
                        // dividing would give NaN.
                        w = sum > 0.0f ? w / sum : Vec4{1.0f, 0.0f, 0.0f, 0.0f};
                        mesh->joints.push_back(j);
                        mesh->weights.push_back(w);
                    }
                }
                if (p.indices >= 0) {
                    if (!readIndices(p.indices, what + " indices", mesh->indices)) {
                        return false;
                    }
                } else {
                    mesh->indices.resize(vertices);
                    for (std::size_t v = 0; v < vertices; ++v) {
                        mesh->indices[v] = static_cast<std::uint32_t>(v);
                    }
                }
                if (mesh->indices.size() % 3 != 0) {
                    return fail(fmt::format("{}: {} indices do not make whole triangles", what, mesh->indices.size()));
                }
                for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
                    for (std::size_t c = 0; c < 3; ++c) {
                        if (mesh->indices[i + c] >= vertices) {
                            return fail(fmt::format("{}: index {} names vertex {} of {}", what, i + c,
                                                    mesh->indices[i + c], vertices));
                        }
                    }
                    // The mirror turns counter-clockwise triangles clockwise: rewind them.
                    std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
                }
                // Runs after the rewinding, because the cross product takes its direction from the
                // triangle's order; with the file's order and mirrored positions the normals would
                // point inwards.
                if (mesh->normals.empty()) {
                    computeNormals(*mesh);
                }
                out.primitives.push_back({std::move(mesh), p.material});
            }
            mOut.meshes.push_back(std::move(out));
        }
        return true;
    }

    // Gives smooth normals: each triangle adds its cross product to its three corners, and the
    // sums are then normalised. The cross product's length is twice the triangle's area, so large
    // triangles weigh more. Vertices that share a position but not an index do not blend, which
    // can leave a crease there. The indices must already be checked, as they are used here without
    // a test.
    static void computeNormals(Mesh& mesh) {
        mesh.normals.assign(mesh.positions.size(), Vec3{0.0f});
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 a = mesh.positions[mesh.indices[i]];
            const Vec3 b = mesh.positions[mesh.indices[i + 1]];
            const Vec3 c = mesh.positions[mesh.indices[i + 2]];
            const Vec3 n = glm::cross(b - a, c - a);
            for (std::size_t k = 0; k < 3; ++k) {
                mesh.normals[mesh.indices[i + k]] += n;
            }
        }
        for (Vec3& n : mesh.normals) {
            const float l = glm::length(n);
            // A vertex that no triangle uses, or whose triangles have no area or cancel out, has
            // no direction; straight up stands in so that the normal still has unit length.
            n = l > 0.0f ? n / l : Vec3{0.0f, 1.0f, 0.0f};
        }
    }

    // Joint numbers can only be checked per node, since the node pairs a mesh with a skin and
    // several nodes may pair the same mesh with different skins. With 3 joints, 0 to 2 are
    // allowed, even where the weight is zero.
    bool checkSkinnedMeshes() {
        for (std::size_t i = 0; i < mOut.nodes.size(); ++i) {
            const ModelNode& node = mOut.nodes[i];
            if (node.mesh < 0) {
                continue;
            }
            const ModelMesh& mesh = mOut.meshes[static_cast<std::size_t>(node.mesh)];
            for (const ModelPrimitive& p : mesh.primitives) {
                if (p.mesh->joints.empty()) {
                    continue;
                }
                if (node.skin < 0) {
                    return fail(nodeLabel(i) + ": its mesh has joints but the node has no skin");
                }
                const std::size_t joints = mOut.skins[static_cast<std::size_t>(node.skin)].joints.size();
                for (const auto& j : p.mesh->joints) {
                    for (const std::uint16_t k : j) {
                        if (k >= joints) {
                            return fail(
                                fmt::format("{}: a vertex names joint {} of a skin with {}", nodeLabel(i), k, joints));
                        }
                    }
                }
            }
        }
        return true;
    }

    bool readAnimations() {
        // One list of paths, indexed by node, is shared by all the clips of the model, so a
        // track's bone number is both the node's index and its place in this list.
        auto bones = std::make_shared<std::vector<std::string>>();
        for (std::size_t i = 0; i < mOut.nodes.size(); ++i) {
            bones->push_back(mOut.pathOf(static_cast<int>(i)));
        }
        std::vector<float> times;
        std::vector<float> values;
        for (std::size_t ai = 0; ai < mIn.animations.size(); ++ai) {
            const tinygltf::Animation& a = mIn.animations[ai];
            auto clip = std::make_shared<SkeletalClip>();
            clip->name = a.name.empty() ? fmt::format("animation {}", ai) : a.name;
            clip->bones = bones;
            float first = std::numeric_limits<float>::max();
            float last = 0.0f;
            for (std::size_t ci = 0; ci < a.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& c = a.channels[ci];
                const std::string what = fmt::format("animation \"{}\" channel {}", clip->name, ci);
                if (c.target_path == "weights") {
                    continue; // morph targets are not used
                }
                if (c.target_node < 0 || static_cast<std::size_t>(c.target_node) >= mOut.nodes.size()) {
                    return fail(fmt::format("{}: target node {} does not exist", what, c.target_node));
                }
                if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= a.samplers.size()) {
                    return fail(fmt::format("{}: sampler {} does not exist", what, c.sampler));
                }
                const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(c.sampler)];
                if (!readAccessor(s.input, what + " times", 1, times)) {
                    return false;
                }
                const bool rotation = c.target_path == "rotation";
                if (!rotation && c.target_path != "translation" && c.target_path != "scale") {
                    return fail(fmt::format("{}: unknown target \"{}\"", what, c.target_path));
                }
                if (!readAccessor(s.output, what + " values", rotation ? 4 : 3, values)) {
                    return false;
                }
                const bool cubic = s.interpolation == "CUBICSPLINE";
                const std::size_t components = rotation ? 4 : 3;
                // A rotation has 4 values a key, a translation or scale 3, and a cubic spline
                // three times as many. For a cubic rotation perKey is 12 and offset 4, so the
                // value of key 2 starts at 2 * 12 + 4 = 28.
                const std::size_t perKey = components * (cubic ? 3 : 1);
                if (times.empty() || values.size() != times.size() * perKey) {
                    return fail(
                        fmt::format("{}: {} times for {} values", what, times.size(), values.size() / components));
                }
                for (std::size_t k = 1; k < times.size(); ++k) {
                    // Equal times are allowed; only going backwards is refused.
                    if (!(times[k] >= times[k - 1])) {
                        return fail(fmt::format("{}: key times are not in order", what));
                    }
                }
                first = std::min(first, times.front());
                last = std::max(last, times.back());
                BoneTrack* track = nullptr;
                // Channels for the same node share one track, which gathers its translation,
                // rotation and scale. The pointer is looked up again for each channel, because
                // adding a track can move the others in memory.
                for (BoneTrack& t : clip->tracks) {
                    if (t.bone == c.target_node) {
                        track = &t;
                    }
                }
                if (track == nullptr) {
                    clip->tracks.push_back(BoneTrack{});
                    track = &clip->tracks.back();
                    track->bone = c.target_node;
                }
                const bool step = s.interpolation == "STEP";
                // Cubic splines keep their key values (the middle of each in-tangent, value,
                // out-tangent triple) and play as straight lines.
                const std::size_t offset = cubic ? components : 0;
                if (rotation) {
                    track->rotation.times = times;
                    track->rotation.step = step;
                    for (std::size_t k = 0; k < times.size(); ++k) {
                        const float* v = values.data() + k * perKey + offset;
                        const Quat q{v[3], v[0], v[1], v[2]};
                        const float length = glm::length(q);
                        if (!std::isfinite(length) || std::abs(length - 1.0f) > kUnitTolerance) {
                            return fail(
                                fmt::format("{}: key {} is not a unit quaternion (length {:.3f})", what, k, length));
                        }
                        track->rotation.values.push_back(toEngine(glm::normalize(q)));
                    }
                } else {
                    KeyTrack<Vec3>& keys = c.target_path == "translation" ? track->translation : track->scale;
                    keys.times = times;
                    keys.step = step;
                    for (std::size_t k = 0; k < times.size(); ++k) {
                        const float* v = values.data() + k * perKey + offset;
                        const Vec3 value{v[0], v[1], v[2]};
                        keys.values.push_back(c.target_path == "translation" ? toEngine(value) : value);
                    }
                }
            }
            if (clip->tracks.empty()) {
                first = 0.0f;
            }
            // Clips start at their first key, wherever the file put it.
            for (BoneTrack& t : clip->tracks) {
                // One shift serves all tracks, so their timing against each other is kept. With
                // keys from 2.0 to 3.5 on one bone and from 2.5 to 4.0 on another, they become 0
                // to 1.5 and 0.5 to 2.0, and the length is 2.0.
                for (auto* keys : {&t.translation.times, &t.rotation.times, &t.scale.times}) {
                    for (float& k : *keys) {
                        k -= first;
                    }
                }
            }
            clip->length = std::max(0.0f, last - first);
            mOut.clips.push_back(std::move(clip));
        }
        return true;
    }

    const tinygltf::Model& mIn;
    ModelData& mOut;
    std::string mError;
};

// Returns null and sets error when any step fails, so a half-built model never leaves here. On
// success the model is handed out as const, and error is left as it was.
std::shared_ptr<const ModelData> convert(const tinygltf::Model& in, std::string name, std::string& error) {
    auto out = std::make_shared<ModelData>();
    out->name = std::move(name);
    Reader reader(in, *out);
    if (!reader.read(error)) {
        return nullptr;
    }
    return out;
}

// Text without a line break is taken whole, since find then returns npos, which substr reads as
// "to the end".
std::string firstLine(const std::string& text) {
    const auto end = text.find('\n');
    std::string line = text.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

} // namespace

// Walks from the node up to its root, putting each name in front: "Hand", then "Arm/Hand", then
// "Body/Arm/Hand". An index out of range gives an empty string. The walk ends because the loader
// refuses loops of parents.
std::string ModelData::pathOf(int node) const {
    std::string path;
    for (int n = node; n >= 0 && static_cast<std::size_t>(n) < nodes.size();
         n = nodes[static_cast<std::size_t>(n)].parent) {
        if (!path.empty()) {
            path.insert(0, 1, '/');
        }
        path.insert(0, nodes[static_cast<std::size_t>(n)].name);
    }
    return path;
}

// Names need not be unique; the lowest index wins. They are compared as stored, so a file's "a/b"
// is found as "a_b".
int ModelData::findNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<const ModelData> loadGltfFile(const std::filesystem::path& file, std::string name, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err;
    std::string warn;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot be read (missing or not a file)";
        return nullptr;
    }
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
    if (!ok) {
        // When err is empty the warning text is used instead. Warnings from a load that succeeds
        // are dropped.
        error = "not a readable glTF file: " + firstLine(err.empty() ? warn : err);
        return nullptr;
    }
    return convert(model, std::move(name), error);
}

std::shared_ptr<const ModelData> loadGlb(const std::vector<std::uint8_t>& bytes, std::string name, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err;
    std::string warn;
    // The loader takes the length as unsigned int, so the size is checked first; a larger one
    // would be cut down by the cast and only part of the data read.
    if (bytes.size() > std::numeric_limits<unsigned int>::max() ||
        !loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
        error = "not a readable glTF file: " + firstLine(err.empty() ? warn : err);
        return nullptr;
    }
    return convert(model, std::move(name), error);
}

} // namespace platform
