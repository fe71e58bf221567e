/*
 * Hands the hunger readout's type builder on to reflectFields().
 */
#include "kit/HungerReadout.hpp"

#include "platform/data/Reflect.hpp"

namespace kit {

void HungerReadout::reflect(platform::TypeBuilder<HungerReadout>& t) {
    reflectFields(t);
}

} // namespace kit
