/*
 * Keeps a material's colours, floats and textures in small name-value lists, and decides which
 * shader names count as known. The getters and setters share the list helpers, so a name has at
 * most one entry in each list. A shader name is known if it is in the fixed mesh table or if it is
 * well formed and its .frag file exists at the time of the call. Nothing about the files is
 * cached, so an added or removed shader shows at the next query.
 */
#include "platform/render/Material.hpp"

#include "platform/core/Paths.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

template <typename T>
auto findNamed(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
template <typename T>
auto findNamed(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
// Overwrites in place or appends, so a list keeps the order in which names were first set.
// Material's operator== compares the lists in that order too.
template <typename T>
void setNamed(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    if (auto it = findNamed(list, name); it != list.end()) {
        it->second = std::move(value);
    } else {
        list.emplace_back(std::string(name), std::move(value));
    }
}

// The shaders meshes are drawn with, built into the renderer.
constexpr std::array<std::string_view, 6> kMeshShaders{"Standard",           "Unlit",           "Unlit/Transparent",
                                                       "Particles/Additive", "Particles/Alpha", "Sprite"};

// Image-effect shaders are the files content/shaders/Custom/NAME.frag and Effects/NAME.frag: adding
// one is adding its file. A name is a name, never a path: one folder, then letters, digits and '_'.
bool isEffectName(std::string_view name) {
    const std::size_t slash = name.find('/');
    // The split is at the first slash: "Custom/VHSeffect" gives "Custom" and "VHSeffect". In
    // "Custom/a/b" the rest is "a/b", which the character test below turns down for its second
    // slash.
    if (slash == std::string_view::npos) {
        return false;
    }
    const std::string_view folder = name.substr(0, slash);
    const std::string_view file = name.substr(slash + 1);
    if ((folder != "Custom" && folder != "Effects") || file.empty()) {
        return false;
    }
    return std::all_of(file.begin(), file.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Expects a name that passed isEffectName, since it goes into the path as it is:
// "Custom/VHSeffect" becomes shaders/Custom/VHSeffect.frag under the content directory.
std::filesystem::path effectFile(std::string_view name) {
    return contentDirectory() / "shaders" / (std::string(name) + ".frag");
}

} // namespace

Color Material::getColor(std::string_view name) const {
    if (auto it = findNamed(mColors, name); it != mColors.end()) {
        return it->second;
    }
    // The fallback is not stored, so hasColor still returns false for a name that was only read.
    return name == "_Color" || name == "_TintColor" ? Color::white() : Color::clear();
}

void Material::setColor(std::string_view name, Color value) {
    setNamed(mColors, name, value);
}
bool Material::hasColor(std::string_view name) const {
    return findNamed(mColors, name) != mColors.end();
}

float Material::getFloat(std::string_view name) const {
    auto it = findNamed(mFloats, name);
    return it == mFloats.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view name, float value) {
    setNamed(mFloats, name, value);
}

const std::string& Material::getTexture(std::string_view name) const {
    // The getter returns a reference, so a missing name needs a string that outlives the call. A
    // reference to a stored entry lasts only until the texture list changes.
    static const std::string kNone;
    auto it = findNamed(mTextures, name);
    return it == mTextures.end() ? kNone : it->second;
}

void Material::setTexture(std::string_view name, std::string texture) {
    setNamed(mTextures, name, std::move(texture));
}

bool isKnownShader(std::string_view name) {
    return std::find(kMeshShaders.begin(), kMeshShaders.end(), name) != kMeshShaders.end() || isImageEffectShader(name);
}

bool isImageEffectShader(std::string_view name) {
    std::error_code error;
    // The name is checked first, so a malformed one never reaches the file system. With the error
    // code, a file that can't be queried counts as absent instead of throwing.
    return isEffectName(name) && std::filesystem::is_regular_file(effectFile(name), error);
}

std::vector<std::string> knownShaders() {
    std::vector<std::string> out(kMeshShaders.begin(), kMeshShaders.end());
    std::vector<std::string> effects;
    for (const char* folder : {"Custom", "Effects"}) {
        std::error_code error;
        // A folder that can't be opened sets the error and gives an empty range, so it adds no
        // names.
        for (const auto& entry : std::filesystem::directory_iterator(contentDirectory() / "shaders" / folder, error)) {
            if (entry.path().extension() == ".frag") {
                effects.push_back(std::string(folder) + "/" + entry.path().stem().string());
            }
        }
    }
    // Directory order is unspecified, so sorting keeps the result stable. The mesh shaders stay in
    // front in their table's order.
    std::sort(effects.begin(), effects.end());
    out.insert(out.end(), effects.begin(), effects.end());
    return out;
}

} // namespace platform
