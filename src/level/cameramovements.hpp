#pragma once
// The hand-over from a cut-scene camera to the player's: `OnCamera` (a button or a clip event)
// plays the TV camera's "incamera" clip and, 1 s later, shows the player, the player's camera and
// weapons and the next panel, puts both cameras back on the screen, gives the first camera's
// listener the sound and hides the TV camera.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
class Camera;
}

namespace game {

class cameramovements final : public platform::Behaviour {
public:
    platform::Handle<platform::Camera> Camera1;
    platform::Handle<platform::Camera> Camera2;
    platform::Handle<platform::GameObject> CameraTV;
    /// The render texture the cameras drew into during the cut scene.
    std::string materialtv;
    platform::Handle<platform::GameObject> Player;
    platform::Handle<platform::GameObject> FpsCamera;
    platform::Handle<platform::GameObject> Weapons;
    platform::Handle<platform::GameObject> Cf2panel;

    void OnCamera();

    static void reflect(platform::TypeBuilder<cameramovements>& t);

private:
    platform::Routine handOver();
};

} // namespace game
