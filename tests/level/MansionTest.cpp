// The mansion as it ships: enough cash for its hardest story day with a margin, every bundle within
// the player's reach from the start by walking the navigation mesh (up the grand staircase, into
// the garage, down the pool's steps), checked over the whole scene; the enemies' places the player
// and the waves rely on; the golf car parked as the vehicle the NPC code expects.

#include "GameModels.hpp"

#include "app/RegisterTypes.hpp"
#include "kit/NpcSpawnPoint.hpp"
#include "level/CashPickup.hpp"
#include "npc/AI.hpp"
#include "platform/data/Content.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "player/FPSPlayer.hpp"
#include "state/WaveManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Vec3;

struct Mansion {
    platform::TypeRegistry types = [] {
        platform::TypeRegistry t;
        escapade::registerAllTypes(t);
        return t;
    }();
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{5, &types, store.get()}};
    platform::NavSystem& nav = world.addSystem(std::make_unique<platform::NavSystem>());
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", types};
    bool loaded = false;

    /// Day 9 of the mansion, or its survival waves with every enemy group on.
    explicit Mansion(bool survival = false) {
        store->setInt("Level", survival ? 1 : 59);
        store->setInt("Map", 5);
        for (const char* key : {"SurvivalMode", "Easy1", "Robot1"}) {
            store->setInt(key, survival ? 1 : 0);
        }
        platform::test::placeGameModels(library);
        // A real scene load, so the navigation system builds the mesh from the scene's geometry.
        world.scenes().setLoader(library.sceneLoader());
        loaded = world.loadSceneNow("mansion");
        EXPECT_TRUE(loaded);
    }
    std::vector<const GameObject*> bundles() const {
        std::vector<const GameObject*> out;
        for (GameObject* o : world.allObjects()) {
            if (o->get<game::CashPickup>() != nullptr) {
                out.push_back(o);
            }
        }
        return out;
    }
};

TEST(Mansion, holdsMoreCashThanItsHardestStoryDayNeedsWithAThirdToSpare) {
    Mansion m;
    ASSERT_TRUE(m.loaded);
    const int dayFiftyNineTarget = 59 * 200 + 500;
    const auto bundles = static_cast<int>(m.bundles().size());
    EXPECT_GE(bundles * game::CashPickup::kCash * 10, dayFiftyNineTarget * 13) << bundles << " bundles";
}

TEST(Mansion, everyBundleIsWithinReachOfAWalkFromThePlayersStart) {
    Mansion m;
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr) << "the mansion has no navigation mesh";
    const auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    const auto start = mesh->samplePosition(player->transform().position(), 1.5f);
    ASSERT_TRUE(start.has_value()) << "the player's start is off the navigation mesh";
    // A bundle is taken when the player's body touches its pick-up sphere: standing within about a
    // metre of it, at most a little below or above it (a bundle on a table or a shelf).
    constexpr float kReach = 1.1f;
    constexpr float kBelow = 1.8f;
    constexpr float kAbove = 0.6f;
    int upstairs = 0;
    int inThePool = 0;
    for (const GameObject* bundle : m.bundles()) {
        const Vec3 at = bundle->transform().position();
        // Walk to the floor under the bundle: aimed at the bundle itself, a bundle on a shelf would
        // draw the walk to the floor of the room above it.
        const std::vector<Vec3> path = mesh->findPath(*start, at - Vec3{0.0f, 0.5f, 0.0f});
        ASSERT_FALSE(path.empty()) << bundle->name() << " has no path from the start";
        const Vec3 end = path.back();
        const float across = std::hypot(end.x - at.x, end.z - at.z);
        EXPECT_LE(across, kReach) << bundle->name() << " at " << at.x << " " << at.y << " " << at.z
                                  << ": the walk ends " << across << " m away";
        EXPECT_GE(end.y, at.y - kBelow) << bundle->name() << " is out of reach above the floor";
        EXPECT_LE(end.y, at.y + kAbove) << bundle->name() << " lies below the floor the walk ends on";
        upstairs += at.y > 3.0f ? 1 : 0;
        inThePool += at.y < -0.5f ? 1 : 0;
    }
    EXPECT_GT(upstairs, 0) << "the walk never climbs the stairs";
    EXPECT_GT(inThePool, 0) << "the walk never goes down into the pool";
}

TEST(Mansion, givesThePlayerFiveVornaPlacesOnTheMeshAndTheWavesTheirSpawners) {
    Mansion m(true);
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr);
    const auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    for (const auto* place : {&player->Vorna0, &player->Vorna1, &player->Vorna2, &player->Vorna3, &player->Vorna4}) {
        ASSERT_TRUE(place->alive()) << "a Vorna place is not wired to the player";
        EXPECT_FALSE((*place)->activeSelf()) << (*place)->name() << " waits for the options";
        EXPECT_TRUE(mesh->samplePosition((*place)->transform().position(), 0.5f).has_value())
            << (*place)->name() << " stands off the navigation mesh";
    }
    const auto* waves = m.world.findObjectOfType<game::WaveManager>();
    ASSERT_NE(waves, nullptr);
    ASSERT_FALSE(waves->waves.empty());
    EXPECT_EQ(waves->waves[0].NpcCounts.size(), waves->NpcSpawners.size());
    for (const auto& spawner : waves->NpcSpawners) {
        ASSERT_TRUE(spawner.alive());
        EXPECT_EQ(spawner->waveManager.get(), waves);
        EXPECT_FALSE(spawner->npcTemplates.empty()) << spawner->gameObject().name() << " has nothing to spawn";
        EXPECT_TRUE(mesh->samplePosition(spawner->transform().position(), 0.5f).has_value())
            << spawner->gameObject().name() << " stands off the navigation mesh";
    }
}

TEST(Mansion, parksTheGolfCarInTheGarageAsAVehicleWithItsMovingPart) {
    Mansion m;
    ASSERT_TRUE(m.loaded);
    const game::AI* car = nullptr;
    for (GameObject* o : m.world.allObjects()) {
        if (const auto* ai = o->get<game::AI>(); ai != nullptr && ai->golfcar) {
            EXPECT_EQ(car, nullptr) << "a second golf car";
            car = ai;
        }
    }
    ASSERT_NE(car, nullptr) << "no golf car";
    const platform::Transform& t = car->transform();
    ASSERT_GE(t.childCount(), 1);
    ASSERT_GE(t.child(0)->childCount(), 2) << "the body holds no moving part";
    EXPECT_GT(t.child(0)->child(1)->childCount(), 0) << "the moving part is empty";
    const Vec3 at = t.position();
    EXPECT_TRUE(at.x > 22.0f && at.x < 34.0f && at.z > -8.0f && at.z < 4.0f) << "not in the garage";
}

} // namespace
