/*
 * Hands the health readout's type builder on to reflectFields().
 */
#include "kit/HealthReadout.hpp"

#include "platform/data/Reflect.hpp"

namespace kit {

void HealthReadout::reflect(platform::TypeBuilder<HealthReadout>& t) {
    reflectFields(t);
}

} // namespace kit
