/*
 * Lists a scrollbar's fields for reflection; values written through these member pointers bypass
 * the clamp to 0..1 in setValue.
 */
#include "platform/ui/Scrollbar.hpp"

#include "platform/data/Reflect.hpp"

namespace platform {

void Scrollbar::reflect(TypeBuilder<Scrollbar>& t) {
    t.field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("direction", &Scrollbar::direction)
        .field("interactable", &Scrollbar::interactable)
        .field("handleRect", &Scrollbar::handleRect);
}

} // namespace platform
