#pragma once
// On a bullet mark: after `lifetime` seconds (the last `fadeTime` of them fading out) the mark
// retires: it goes back under its home object (the scene's ObjectPool object, where the marks
// wait to be placed again) and is switched off. Placing the mark again (enabling it) starts over.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class MeshRenderer;
class Transform;
} // namespace platform

namespace kit {

class DecalFader : public platform::Behaviour {
public:
    float lifetime = 12.0F;
    float fadeTime = 2.0F;
    /// Where the mark goes when it retires (none: it stays where it is).
    platform::Handle<platform::Transform> home;
    /// The mark's renderer; its own when not set.
    platform::Handle<platform::MeshRenderer> markRenderer;

    void awake() override;
    void onEnable() override;
    void update() override;

    /// Back under `home`, switched off.
    void retire();
    /// Seconds since the mark was placed.
    float age() const { return mAge; }

    std::string validate() const;
    static void reflect(platform::TypeBuilder<DecalFader>& t);

private:
    void setAlpha(float alpha);

    float mAge = 0.0F;
    float mBaseAlpha = 1.0F;
};

} // namespace kit
