#pragma once
// A tracer streak for a gun: every `everyShot`-th bullet of the weapon draws a thin glowing line
// from the muzzle to where the bullet went, for `duration` seconds. Lives on the weapon object;
// the line is the `streak` object (a thin box along its forward axis, scaled to the length).

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
} // namespace platform

namespace game {

class BulletTracer final : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> streak;
    /// Seconds a streak stays.
    float duration = 0.04F;
    /// One bullet in this many leaves a streak.
    int everyShot = 2;
    /// Metres across.
    float width = 0.012F;

    void start() override;
    void update() override;
    /// A bullet flew from `from` to `to`.
    void shot(platform::Vec3 from, platform::Vec3 to);

    std::string validate() const;
    static void reflect(platform::TypeBuilder<BulletTracer>& t);

private:
    float mHideAt = 0.0F;
    int mCount = 0;
};

} // namespace game
