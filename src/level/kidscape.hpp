#pragma once
// The child's escape point: when the child (a collider tagged "kid1") reaches it, "Kid" is stored,
// the child's behaviour routines stop, its navigation agent is switched off, and it is moved to
// its hiding place with its children 3 and 4 hidden (those that exist).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class kidscape final : public platform::Behaviour {
public:
    /// Where the child goes.
    static constexpr platform::Vec3 kHidingPlace{-27.0F, 0.0F, 143.0F};

    void onTriggerEnter(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<kidscape>& t);
};

} // namespace game
