#pragma once
// What the benchmarks of the whole game share: every type the program registers, and the game's
// models placed as the program places them (the same helper the tests use).

#include "GameModels.hpp"

#include "app/RegisterTypes.hpp"
#include "platform/scene/TypeInfo.hpp"

namespace bench {

inline platform::TypeRegistry& gameTypes() {
    static platform::TypeRegistry t = [] {
        platform::TypeRegistry r;
        escapade::registerAllTypes(r);
        return r;
    }();
    return t;
}

} // namespace bench
