#pragma once
// The rocket of the launcher: it flies as it was pushed and goes off where it strikes, or when its
// fuse (set by the weapon's shot) runs out; then it goes back to the pool it came from.

#include "kit/Exploder.hpp"

#include "platform/scene/Handle.hpp"

#include <string>

namespace kit {
class ObjectPool;
}

namespace game {

class RocketBlast final : public kit::Exploder {
public:
    /// Seconds of flight before it goes off by itself.
    float fuseTime = 3.0F;

    void onEnable() override;
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    /// A rocket in flight is not set off by blows: it goes off where it strikes.
    void takeDamage(const kit::Hit& /*hit*/) override {}

    std::string validate() const;
    static void reflect(platform::TypeBuilder<RocketBlast>& t);

private:
    void blowUp();

    platform::Handle<kit::ObjectPool> mPool;
    float mElapsed = 0.0F;
};

} // namespace game
