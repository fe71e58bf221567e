/*
 * Starts the advertising SDK with the configured application identifier; in a world without the
 * advertising services it does nothing.
 */
#include "ads/adsinit.hpp"

#include "platform/ads/AdServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void adsinit::start() {
    if (auto* ads = world().system<platform::AdServices>()) {
        ads->sdk().initialise(ads->config().appId);
    }
}

void adsinit::reflect(platform::TypeBuilder<adsinit>& /*t*/) {}

} // namespace game
