/*
 * Runs the change of view in two stages: OnCamera starts the clip at once, and the handOver
 * routine does the rest after a one-second wait. The objects are reached through handles exposed
 * as fields, and a missing camera, clip or listener skips its own step without stopping the
 * others.
 */
#include "level/cameramovements.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {

void cameramovements::OnCamera() {
    if (platform::GameObject* tv = CameraTV.get()) {
        if (platform::Animation* clips = tv->get<platform::Animation>()) {
            clips->play("incamera");
        }
    }
    // Started even without a TV camera or clip, so the hand-over does not depend on them.
    startRoutine("handOver", handOver());
}

platform::Routine cameramovements::handOver() {
    co_await platform::seconds(1.0F);
    setShown(Cf2panel, true);
    for (const platform::Handle<platform::Camera>* h : {&Camera1, &Camera2}) {
        if (platform::Camera* camera = h->get()) {
            // An empty target detaches the render texture, so the camera no longer draws into it.
            camera->setTargetTexture({});
        }
    }
    if (platform::Camera* camera = Camera1.get()) {
        if (platform::AudioListener* listener = camera->gameObject().get<platform::AudioListener>()) {
            listener->setEnabled(true);
        }
    }
    setShown(FpsCamera, true);
    setShown(Weapons, true);
    setShown(Player, true);
    // Hidden last, after the player's camera has been shown.
    setShown(CameraTV, false);
}

void cameramovements::reflect(platform::TypeBuilder<cameramovements>& t) {
    t.field("Camera1", &cameramovements::Camera1)
        .field("Camera2", &cameramovements::Camera2)
        .field("CameraTV", &cameramovements::CameraTV)
        .field("materialtv", &cameramovements::materialtv)
        .field("Player", &cameramovements::Player)
        .field("FpsCamera", &cameramovements::FpsCamera)
        .field("Weapons", &cameramovements::Weapons)
        .field("Cf2panel", &cameramovements::Cf2panel);
    t.operation("OnCamera", &cameramovements::OnCamera);
}

} // namespace game
