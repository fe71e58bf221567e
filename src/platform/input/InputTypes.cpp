#include "platform/input/InputTypes.hpp"

namespace platform {

void registerInputTypes(TypeRegistry& /*registry*/) {}

} // namespace platform
