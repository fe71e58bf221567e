#pragma once
// A light streak with a lens flare and a particle trail that swings across the title text, pushed
// by its rigid body. Passing through the text's trigger shakes the camera, lights the text and
// changes the flare's colour.

#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class movement final : public platform::Behaviour {
public:
    float t = 1.0f;
    platform::Vec3 start_rot{0.0f};
    float extra_force = 1.0f;
    bool coll = false;
    /// Kept for the scene data; nothing reads it.
    platform::Handle<platform::Transform> collide_p;
    platform::Handle<platform::LensFlare> lf;

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<movement>& t);
};

} // namespace game
