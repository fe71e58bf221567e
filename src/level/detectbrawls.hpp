#pragma once
// A brawl zone: while the player's body is inside, the player's punches are brawl punches
// (`brawlactive`).

#include "level/LevelPlayer.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class detectbrawls final : public platform::Behaviour {
public:
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<detectbrawls>& t);

private:
    void setBrawl(platform::Collider& other, bool on);

    PlayerRef mPlayer;
};

} // namespace game
