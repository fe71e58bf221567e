#pragma once
// A taser probe: the player touching it is tasered once (40 damage, no attacker, not melee) until
// the taser flag is cleared again; showing the probe again clears the flag and re-arms it.

#include "level/LevelPlayer.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class blocktasers final : public platform::Behaviour {
public:
    static constexpr float kTaserDamage = 40.0F;

    void onEnable() override;
    void onTriggerEnter(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<blocktasers>& t);

private:
    PlayerRef mPlayer;
};

} // namespace game
