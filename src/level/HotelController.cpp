/*
 * Flips one image effect between enabled and disabled, and registers that flip as an operation
 * callable by name; a dead handle makes it do nothing.
 */
#include "level/HotelController.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"

namespace game {

void HotelController::SwitchBloom() {
    if (platform::ImageEffect* bloom = myBloomScript.get()) {
        bloom->setEnabled(!bloom->enabled());
    }
}

void HotelController::reflect(platform::TypeBuilder<HotelController>& t) {
    t.field("myBloomScript", &HotelController::myBloomScript);
    t.operation("SwitchBloom", &HotelController::SwitchBloom);
}

} // namespace game
