/*
 * Registers the threshold as a field; nothing here moves an object.
 */
#include "kit/OriginShifter.hpp"

#include "platform/data/Reflect.hpp"

namespace kit {

void OriginShifter::reflect(platform::TypeBuilder<OriginShifter>& t) {
    t.field("threshold", &OriginShifter::threshold);
}

} // namespace kit
