#pragma once
// A bundle of cash lying in a map, taken when the player's body walks into it: 50 gold on the
// park, 100 on the other maps, added to the gold collected in the level (not to the target, so it
// closes the gap), with the player's money sound, the score read-out refreshed and the player's
// score pop-up shown again ("+50"). The bundle is then gone. It is the money path of the cash
// stands; the weapon stands and the other interactables come with the props. A bundle hidden in a
// drawer or behind a cupboard's doors (`shutIn`) is taken only once one of them is open: the
// player standing by the shut piece takes it as soon as it opens.

#include "level/LevelPlayer.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include "platform/scene/Handle.hpp"

#include <cstdint>
#include <vector>

namespace platform {
class World;
}

namespace game {

class FPSPlayer;

/// Gold for cash found on the map in play: 50 on the park, 100 elsewhere.
std::int32_t cashOfMap(platform::World& world);
/// Pays `cash` into the level's gold with the player's money sound, the score pop-up shown again
/// ("+50") and the gold read-out refreshed. Without a player only the gold is paid.
void payCash(platform::World& world, FPSPlayer* player, std::int32_t cash);

class CashPickup final : public platform::Behaviour {
public:
    /// The gold of a bundle: on map 0 and on the other maps.
    static constexpr std::int32_t kParkCash = 50;
    static constexpr std::int32_t kCash = 100;

    /// The drawer or the doors (opencommode pieces) the bundle lies behind; empty for a bundle in the
    /// open. A piece that is gone no longer shuts it in.
    std::vector<platform::Handle<platform::GameObject>> shutIn;

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    /// True when nothing shuts the bundle in: no piece, or one of its pieces open or gone.
    bool reachable() const;

    static void reflect(platform::TypeBuilder<CashPickup>& t);

private:
    void take(platform::Collider& other);

    PlayerRef mPlayer;
    bool mTaken = false;
};

} // namespace game
