#pragma once
// The wire of a taser shot: it stretches out for 3 seconds, pulls back and is put away after 4. The
// moment the player is hit it stops changing and its glow shows.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class FPSPlayer;

class wiregrow final : public platform::Behaviour {
public:
    /// The glow shown when the taser hits.
    platform::Handle<platform::GameObject> lighteffect;
    /// When the wire was enabled (scaled seconds).
    float startTime = 0.0f;

    void onEnable() override;
    void update() override;

    static void reflect(platform::TypeBuilder<wiregrow>& t);

private:
    platform::Handle<FPSPlayer> mPlayer;
};

} // namespace game
