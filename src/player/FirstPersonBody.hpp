#pragma once
// Trims a copy of the player's own model into the body seen in first person: the head (the camera
// sits inside it) and the arms (every weapon carries its own) shrink to a point at their joints,
// parts worn only in third person are hidden, and none of its renderers casts a shadow, since the
// untrimmed shadow copy casts the whole body's. Done once as the object wakes; the body's clips
// turn bones but never scale them, so the trim holds while they play.

#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
} // namespace platform

namespace game {

class FirstPersonBody final : public platform::Behaviour {
public:
    /// The scale a collapsed bone takes: small enough that what hangs from it is a speck, not 0, so
    /// the bone's transform can still be inverted.
    static constexpr float kCollapsedScale = 0.001F;

    /// Bones whose vertices, and everything below them, shrink to the bone's joint.
    std::vector<platform::Handle<platform::GameObject>> collapseBones;
    /// Objects switched off (a backpack).
    std::vector<platform::Handle<platform::GameObject>> hiddenParts;

    void awake() override;

    static void reflect(platform::TypeBuilder<FirstPersonBody>& t);
};

} // namespace game
