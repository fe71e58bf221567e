#include "platform/render/Material.hpp"

#include <algorithm>
#include <array>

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
template <typename T>
void setNamed(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    if (auto it = findNamed(list, name); it != list.end()) {
        it->second = std::move(value);
    } else {
        list.emplace_back(std::string(name), std::move(value));
    }
}

// Image-effect shaders (Custom/..., Effects/...) are files under content/shaders/, NAME.frag; a new
// one is its file plus its name here.
constexpr std::array<std::string_view, 12> kShaders{
    "Standard",           "Unlit",        "Unlit/Transparent", "Particles/Additive",
    "Particles/Alpha",    "Sprite",       "Custom/VHSeffect",  "Custom/Glitch",
    "Custom/NightVision", "Custom/Bloom", "Effects/Grayscale", "Effects/Vignette"};

} // namespace

Color Material::getColor(std::string_view name) const {
    if (auto it = findNamed(mColors, name); it != mColors.end()) {
        return it->second;
    }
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
    static const std::string kNone;
    auto it = findNamed(mTextures, name);
    return it == mTextures.end() ? kNone : it->second;
}

void Material::setTexture(std::string_view name, std::string texture) {
    setNamed(mTextures, name, std::move(texture));
}

bool isKnownShader(std::string_view name) {
    return std::find(kShaders.begin(), kShaders.end(), name) != kShaders.end();
}

bool isImageEffectShader(std::string_view name) {
    return isKnownShader(name) && (name.starts_with("Custom/") || name.starts_with("Effects/"));
}

std::vector<std::string> knownShaders() {
    return {kShaders.begin(), kShaders.end()};
}

} // namespace platform
