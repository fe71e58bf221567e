#pragma once
// The kit's small world (physics, null sound, one fixed step a frame) with the game's props
// registered, and helpers that place barrels, crates and receivers.

#include "../kit/WorldPiecesFixture.hpp"

#include "destructibles/BreakableObject.hpp"
#include "destructibles/DestructibleTypes.hpp"
#include "destructibles/ExplosiveObject.hpp"
#include "kit/ImpactEffects.hpp"
#include "player/FPSPlayer.hpp"

#include <string>

namespace destructibles_test {

using kit_world_test::DamageTarget;
using kit_world_test::PlayerStandIn;
using platform::GameObject;
using platform::Vec3;

class DestructiblesTest : public kit_world_test::WorldPiecesTest {
protected:
    DestructiblesTest() {
        game::registerDestructibleTypes(types);
        game::registerPlayerTypes(types);
    }

    DamageTarget& target(const std::string& name, Vec3 position, int layer = 0) {
        GameObject& go = object(name, position, layer);
        box(go, Vec3{0.5F});
        return go.add<DamageTarget>();
    }
    game::ExplosiveObject& barrel(const std::string& name, Vec3 position) {
        GameObject& go = object(name, position);
        box(go, Vec3{0.6F, 1.0F, 0.6F});
        return go.add<game::ExplosiveObject>();
    }
    game::BreakableObject& crate(const std::string& name, Vec3 position) {
        GameObject& go = object(name, position, 1);
        box(go, Vec3{0.5F});
        return go.add<game::BreakableObject>();
    }
};

} // namespace destructibles_test
