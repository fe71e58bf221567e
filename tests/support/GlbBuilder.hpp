#pragma once
// Writes small glTF 2.0 binaries for tests and benchmarks, so loader and animation tests need no
// files from a modelling tool. The JSON stays editable until glb() packs it, which is how tests
// break a good file in one precise way.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform::test {

class GlbBuilder {
public:
    nlohmann::json json = {{"asset", {{"version", "2.0"}}},
                           {"scene", 0},
                           {"scenes", {{{"nodes", nlohmann::json::array()}}}},
                           {"nodes", nlohmann::json::array()}};
    std::vector<std::uint8_t> bin;

    /// Floats as an accessor of `type` ("SCALAR", "VEC3", "VEC4", "MAT4"); returns its index.
    int floats(const std::vector<float>& data, const std::string& type) {
        const std::size_t n = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 16;
        return accessor(data.data(), data.size() * 4, 5126, data.size() / n, type);
    }
    int ushorts(const std::vector<std::uint16_t>& data, const std::string& type) {
        const std::size_t n = type == "SCALAR" ? 1 : 4;
        return accessor(data.data(), data.size() * 2, 5123, data.size() / n, type);
    }
    /// A node below `parent` (-1: a root of the scene); returns its index.
    int node(const std::string& name, int parent, std::vector<float> translation = {},
             std::vector<float> rotation = {}) {
        nlohmann::json n = {{"name", name}};
        if (!translation.empty()) {
            n["translation"] = translation;
        }
        if (!rotation.empty()) {
            n["rotation"] = rotation;
        }
        const int index = static_cast<int>(json["nodes"].size());
        json["nodes"].push_back(n);
        if (parent < 0) {
            json["scenes"][0]["nodes"].push_back(index);
        } else {
            json["nodes"][static_cast<std::size_t>(parent)]["children"].push_back(index);
        }
        return index;
    }
    /// A channel of animation `name` (made on first use) on `node`: times and values.
    void channel(const std::string& name, int node, const std::string& path, const std::vector<float>& times,
                 const std::vector<float>& values, const std::string& interpolation = "LINEAR") {
        nlohmann::json* anim = nullptr;
        for (auto& a : json["animations"]) {
            if (a["name"] == name) {
                anim = &a;
            }
        }
        if (anim == nullptr) {
            json["animations"].push_back(
                {{"name", name}, {"channels", nlohmann::json::array()}, {"samplers", nlohmann::json::array()}});
            anim = &json["animations"].back();
        }
        const int input = floats(times, "SCALAR");
        const int output = floats(values, path == "rotation" ? "VEC4" : "VEC3");
        const int sampler = static_cast<int>((*anim)["samplers"].size());
        (*anim)["samplers"].push_back({{"input", input}, {"output", output}, {"interpolation", interpolation}});
        (*anim)["channels"].push_back({{"sampler", sampler}, {"target", {{"node", node}, {"path", path}}}});
    }

    std::vector<std::uint8_t> glb() const {
        nlohmann::json j = json;
        std::vector<std::uint8_t> body = bin;
        while (body.size() % 4 != 0) {
            body.push_back(0);
        }
        if (!j.contains("buffers")) {
            j["buffers"] = {{{"byteLength", bin.size()}}};
        }
        std::string text = j.dump();
        while (text.size() % 4 != 0) {
            text.push_back(' ');
        }
        std::vector<std::uint8_t> out;
        auto u32 = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        };
        u32(0x46546C67);
        u32(2);
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + body.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<std::uint32_t>(body.size()));
        u32(0x004E4942);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

private:
    int accessor(const void* data, std::size_t bytes, int componentType, std::size_t count, const std::string& type) {
        while (bin.size() % 4 != 0) {
            bin.push_back(0);
        }
        const std::size_t offset = bin.size();
        bin.resize(offset + bytes);
        std::memcpy(bin.data() + offset, data, bytes);
        const int view = static_cast<int>(json["bufferViews"].size());
        json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        const int index = static_cast<int>(json["accessors"].size());
        json["accessors"].push_back(
            {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return index;
    }
};

/// A small figure in glTF's own frame (its left at +X, facing +Z): "Armature" with "Hips" at 1 m
/// and the hands at x = +0.5 ("Hand.L") and -0.5 ("Hand.R") above it, a skinned "Body" of three
/// triangles (one on each bone), and clips: "wave" turns the hips 90 degrees about Y and lifts them
/// 1 m over 1 s; "reach" moves the left hand 1 m forward over 1 s; "blink" steps the right hand up
/// at 0.5 s.
inline GlbBuilder testFigure() {
    GlbBuilder b;
    const int armature = b.node("Armature", -1);
    const int hips = b.node("Hips", armature, {0, 1, 0});
    const int left = b.node("Hand.L", hips, {0.5f, 0.5f, 0});
    const int right = b.node("Hand.R", hips, {-0.5f, 0.5f, 0});
    // One triangle at each bone, counter-clockwise seen from +Z (glTF's front).
    const std::vector<float> positions = {-0.1f, 1.0f, 0.1f, 0.1f,  1.0f, 0.1f, 0.0f,  1.2f, 0.1f,
                                          0.4f,  1.5f, 0.1f, 0.6f,  1.5f, 0.1f, 0.5f,  1.7f, 0.1f,
                                          -0.6f, 1.5f, 0.1f, -0.4f, 1.5f, 0.1f, -0.5f, 1.7f, 0.1f};
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    for (std::uint16_t j = 0; j < 3; ++j) {
        for (int v = 0; v < 3; ++v) {
            joints.insert(joints.end(), {j, 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
    }
    const int pos = b.floats(positions, "VEC3");
    const int jnt = b.ushorts(joints, "VEC4");
    const int wgt = b.floats(weights, "VEC4");
    const int idx = b.ushorts({0, 1, 2, 3, 4, 5, 6, 7, 8}, "SCALAR");
    b.json["meshes"].push_back({{"name", "Body"},
                                {"primitives",
                                 {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}}},
                                   {"indices", idx},
                                   {"material", 0}}}}});
    b.json["materials"].push_back(
        {{"name", "skin"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.8, 0.5, 0.3, 1.0}}}}});
    // Inverse bind matrices (column-major): each joint's rest position in the model, negated.
    auto inverse = [](float x, float y, float z) {
        return std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1};
    };
    std::vector<float> ibm = inverse(0, 1, 0);
    for (const auto& m : {inverse(0.5f, 1.5f, 0), inverse(-0.5f, 1.5f, 0)}) {
        ibm.insert(ibm.end(), m.begin(), m.end());
    }
    b.json["skins"].push_back(
        {{"name", "Figure"}, {"joints", {hips, left, right}}, {"inverseBindMatrices", b.floats(ibm, "MAT4")}});
    b.node("Body", armature);
    b.json["nodes"].back()["mesh"] = 0;
    b.json["nodes"].back()["skin"] = 0;
    const float s = std::sqrt(0.5f);
    b.channel("wave", hips, "rotation", {0, 1}, {0, 0, 0, 1, 0, s, 0, s});
    b.channel("wave", hips, "translation", {0, 1}, {0, 1, 0, 0, 2, 0});
    b.channel("reach", left, "translation", {0, 1}, {0.5f, 0.5f, 0, 0.5f, 0.5f, 1});
    b.channel("blink", right, "translation", {0, 0.5f, 1}, {-0.5f, 0.5f, 0, -0.5f, 1.5f, 0, -0.5f, 1.5f, 0}, "STEP");
    return b;
}

} // namespace platform::test
