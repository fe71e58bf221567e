#pragma once
// The level exit's zone. Before the first frame it hides its parent (the exit, and itself with it);
// the level controller shows the exit again once the gold target is reached. The player walking in
// sets the player's `exitbool`, which wins the level.

#include "level/LevelPlayer.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class detectexit final : public platform::Behaviour {
public:
    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<detectexit>& t);

private:
    PlayerRef mPlayer;
};

} // namespace game
