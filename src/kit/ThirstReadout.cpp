/*
 * Registers the thirst read-out's fields through reflectFields and adds none of its own.
 */
#include "kit/ThirstReadout.hpp"

#include "platform/data/Reflect.hpp"

namespace kit {

void ThirstReadout::reflect(platform::TypeBuilder<ThirstReadout>& t) {
    reflectFields(t);
}

} // namespace kit
