#pragma once
// A shader by name with named colours, floats and textures ("_Color", "_TintColor", "_MainTex").
// A value type: each renderer holds its own copies, so changing one never changes another.

#include "platform/core/Math.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : mShader(std::move(shader)) {}

    const std::string& shader() const { return mShader; }
    void setShader(std::string shader) { mShader = std::move(shader); }

    /// White for "_Color" and "_TintColor" when never set, clear for other names.
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, Color value);
    bool hasColor(std::string_view name) const;
    /// 0 when never set.
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    /// Texture name ("brick"), empty when none.
    const std::string& getTexture(std::string_view name) const;
    void setTexture(std::string_view name, std::string texture);

    const std::vector<std::pair<std::string, Color>>& colors() const { return mColors; }
    const std::vector<std::pair<std::string, float>>& floats() const { return mFloats; }
    const std::vector<std::pair<std::string, std::string>>& textures() const { return mTextures; }

    friend bool operator==(const Material&, const Material&) = default;

private:
    std::string mShader = "Standard";
    std::vector<std::pair<std::string, Color>> mColors;
    std::vector<std::pair<std::string, float>> mFloats;
    std::vector<std::pair<std::string, std::string>> mTextures;
};

/// The shaders the renderer knows: the built-in mesh shaders and the image-effect files. A
/// material or image effect naming another is refused when its scene loads.
bool isKnownShader(std::string_view name);
/// The mesh shaders, then the image-effect shaders found in the content folder, sorted.
std::vector<std::string> knownShaders();
/// A full-screen shader for image effects and blits ("Custom/VHSeffect"): true when its source,
/// content/shaders/NAME.frag, exists. A missing file is a load error of the scene naming it.
bool isImageEffectShader(std::string_view name);

} // namespace platform
