#include "level/pageposition.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

namespace game {

void pageposition::start() {
    const int place = world().random().rangeInclusive(0, 2);
    transform().setPosition(kPlaces[static_cast<std::size_t>(place)]);
    transform().setEulerAngles(kEuler);
}

void pageposition::reflect(platform::TypeBuilder<pageposition>&) {}

} // namespace game
