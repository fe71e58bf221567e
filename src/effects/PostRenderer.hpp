#pragma once
// The old-video-tape look: after the camera renders, the picture is drawn through the
// "Custom/VHSeffect" shader, whose roll, colour separation, distortion band and noise offsets
// change a little every rendered frame.

#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Material.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace game {

class PostRenderer final : public platform::Behaviour {
public:
    /// The effect's material, made when the object is created; its values carry over frame to frame.
    platform::Material _material;
    /// Texture given to the shader as "_SecondaryTex" (the tape noise).
    std::string texture = "noise";

    void awake() override;
    void onRenderImage(platform::RenderImage& image) override;
    /// One frame's change of the distortion values, without drawing (what onRenderImage does first).
    void advance();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<PostRenderer>& t);

    static constexpr const char* kShader = "Custom/VHSeffect";
};

} // namespace game
