#pragma once
// The rocket of the launcher: it flies as it was pushed and goes off where it strikes, or when its
// fuse (set by the weapon's shot) runs out; then it goes back to the pool it came from. It leaves
// the launcher at the eye: its model shows only once it is `hiddenNearEye` metres from the main
// camera, so a rocket never covers the view as it sets off.

#include "kit/Exploder.hpp"

#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace kit {
class ObjectPool;
}
namespace platform {
class MeshRenderer;
class Transform;
} // namespace platform

namespace game {

class RocketBlast final : public kit::Exploder {
public:
    /// Seconds of flight before it goes off by itself.
    float fuseTime = 3.0F;
    /// Metres from the main camera within which the model stays hidden.
    float hiddenNearEye = 0.8F;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    /// A rocket in flight is not set off by blows: it goes off where it strikes.
    void takeDamage(const kit::Hit& /*hit*/) override {}

    std::string validate() const;
    static void reflect(platform::TypeBuilder<RocketBlast>& t);

private:
    void blowUp();
    /// Shows the model once the rocket is far enough from the eye.
    void showPastEye();

    platform::Handle<kit::ObjectPool> mPool;
    float mElapsed = 0.0F;
    std::vector<platform::Handle<platform::MeshRenderer>> mModel;
    platform::Handle<platform::Transform> mEye;
    bool mShown = false;
};

} // namespace game
