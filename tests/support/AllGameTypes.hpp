#pragma once
// Every type the game registers, built once for the tests that load the shipped scenes and templates.

#include "app/RegisterTypes.hpp"
#include "platform/scene/TypeInfo.hpp"

namespace game_test {

inline platform::TypeRegistry& allGameTypes() {
    static platform::TypeRegistry types = [] {
        platform::TypeRegistry t;
        escapade::registerAllTypes(t);
        return t;
    }();
    return types;
}

} // namespace game_test
