#pragma once
// Places one of several props or characters when the level starts: a random entry of `Tarvik`, or
// always the second entry on level 1 (the first when there is only one).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <cstdint>
#include <vector>

namespace game {

class TarvikPosition final : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::GameObject>> Tarvik;
    std::int32_t index = 0;

    void start() override;

    static void reflect(platform::TypeBuilder<TarvikPosition>& t);
};

} // namespace game
