/*
 * Moves its object to a random entry of a list of positions at start and gives it a fixed
 * rotation.
 */
#include "level/pageposition.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

namespace game {

void pageposition::start() {
    if (places.empty()) {
        return;
    }
    // The range includes its upper end, hence size minus one: three places give 0 to 2.
    const int place = world().random().rangeInclusive(0, static_cast<int>(places.size()) - 1);
    transform().setPosition(places[static_cast<std::size_t>(place)]);
    transform().setEulerAngles(kEuler);
}

void pageposition::reflect(platform::TypeBuilder<pageposition>& t) {
    t.field("places", &pageposition::places);
}

} // namespace game
