#pragma once
// A stand the player's body walks into: a bottle stand or a knife stand hands over that pupkin
// weapon when the player's hands are free (neither pupkin weapon out), a cash stand pays the
// map's cash (50 on the park, 100 elsewhere). A knife stand and a cash stand work once; a bottle
// stand fills the player up and is back 182 s after it was taken.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include "level/LevelPlayer.hpp"

namespace platform {
class GameObject;
}

namespace game {

class selectweap final : public platform::Behaviour {
public:
    /// The player's pupkin weapons, from the level controller when the stand starts.
    platform::Handle<platform::GameObject> bottleobj;
    platform::Handle<platform::GameObject> knifeobj;
    /// What the stand offers.
    bool bottle = false;
    bool knife = false;
    bool money = false;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

    /// Neither pupkin weapon is out.
    bool freeHands() const;

    static void reflect(platform::TypeBuilder<selectweap>& t);

private:
    void findPupkinWeapons();
    void handOver(platform::Handle<platform::GameObject>& taken, platform::Handle<platform::GameObject>& other);
    platform::Routine delayappear();
    void setStandReady(bool ready);

    PlayerRef mPlayer;
    /// A cash stand has paid (it goes at the end of the frame).
    bool mPaid = false;
};

} // namespace game
