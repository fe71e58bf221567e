/*
 * Picks one of four scene objects at random on awake and shows it; the other three keep whatever
 * state the scene gave them.
 */
#include "level/kidposition.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <array>

namespace game {

void kidposition::awake() {
    const std::array<const platform::Handle<platform::GameObject>*, 4> placements = {&kid, &kid2, &kid3, &kid4};
    // Both ends count, so 0 to 3 covers the four entries; a draw of 3 shows kid4.
    const int chosen = world().random().rangeInclusive(0, 3);
    setShown(*placements[static_cast<std::size_t>(chosen)], true);
}

void kidposition::reflect(platform::TypeBuilder<kidposition>& t) {
    t.field("kid", &kidposition::kid)
        .field("kid2", &kidposition::kid2)
        .field("kid3", &kidposition::kid3)
        .field("kid4", &kidposition::kid4);
}

} // namespace game
