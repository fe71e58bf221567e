#pragma once
// Shows on its object which level the shop's last page will start: "NEXT: DAY 3 PARK".

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace platform {
class KeyStore;
}

namespace game {

class NextLevelText final : public platform::Behaviour {
public:
    void start() override;

    static void reflect(platform::TypeBuilder<NextLevelText>& t);
};

/// The text for the level the shop's last page starts (shopStart).
std::string nextLevelText(const platform::KeyStore& store);

} // namespace game
