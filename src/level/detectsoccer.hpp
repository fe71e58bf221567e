#pragma once
// The football's kick zone. While a ball stays in the zone the on-screen kick button shows; a kick
// then launches the pooled ball (object 21 of the ObjectPool) from `shotOrigin` along its forward
// direction, live for 2 s (it explodes on NPCs and breakables). Kicking with no ball in the zone
// is an ordinary kick. A ball placed in the level ("initball") is replaced by the pooled one at
// the first kick. Kicks share the player's attack-busy flag with the punches.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include "level/LevelPlayer.hpp"

namespace platform {
class AudioSource;
class GameObject;
class Rigidbody;
} // namespace platform

namespace kit {
class ImpactEffects;
class ObjectPool;
class PlayerCameraRig;
} // namespace kit

namespace game {

class detectsoccer final : public platform::Behaviour {
public:
    /// The pool entry of the football.
    static constexpr int kBallSlot = 21;

    /// The ball launched by the last kick, and its body.
    platform::Handle<platform::GameObject> projectile;
    platform::Handle<platform::Rigidbody> projBody;
    /// Where a kicked ball starts; its forward direction is the kick's.
    platform::Handle<platform::GameObject> shotOrigin;
    /// A ball is in the zone and may be kicked.
    bool soccerinit = false;
    /// A kick is in progress.
    bool initial = false;
    /// The on-screen kick button.
    platform::Handle<platform::GameObject> buttonsoccer;
    /// The kick sound.
    platform::Handle<platform::AudioSource> aSource;
    platform::Handle<kit::ImpactEffects> WeaponEffectsComponent;
    platform::Handle<kit::PlayerCameraRig> CameraControlComponent;
    platform::Handle<platform::GameObject> weaponObj;
    /// The ball the zone brings to the scene's pool as object 21, when the pool has none.
    platform::TemplateRef ball;

    void start() override;
    void update() override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<detectsoccer>& t);

private:
    bool kickHeld();
    bool playerHit();
    /// The ball leaves play: a pooled ball goes back to the pool, a placed one is destroyed.
    void takeOutOfPlay(platform::GameObject& ball);
    void endKick();
    platform::Routine delayshot();
    platform::Routine delaynormal();
    void showButton(bool shown);

    PlayerRef mPlayer;
    platform::Handle<kit::ObjectPool> mPool;
    /// The ball that armed the kick, taken out of play when the kick launches the pooled one.
    platform::Handle<platform::GameObject> mArmedBall;
};

} // namespace game
