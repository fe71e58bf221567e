// The grandfather's house as it ships: enough cash for its hardest story day with a margin, and every
// bundle within the player's reach from the start by walking the navigation mesh (up the stairs,
// down into the cellar, round the garden), checked over the whole scene rather than a hand list.

#include "SceneData.hpp"

#include "app/RegisterTypes.hpp"
#include "level/CashPickup.hpp"
#include "platform/data/Content.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "player/FPSPlayer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Vec3;

struct House {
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

    House() {
        store->setInt("Level", 20);
        store->setInt("Map", 1);
        std::string error;
        loaded = platform::test::loadSceneFile(world, library, "housefirst", &error);
        EXPECT_TRUE(loaded) << error;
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

TEST(HouseFirst, holdsMoreCashThanItsHardestStoryDayNeedsWithAThirdToSpare) {
    House h;
    ASSERT_TRUE(h.loaded);
    const int dayTwentyTarget = 20 * 200 + 500;
    const auto bundles = static_cast<int>(h.bundles().size());
    EXPECT_GE(bundles * game::CashPickup::kCash * 10, dayTwentyTarget * 13) << bundles << " bundles";
}

TEST(HouseFirst, everyBundleIsWithinReachOfAWalkFromThePlayersStart) {
    House h;
    ASSERT_TRUE(h.loaded);
    const platform::nav::NavMesh* mesh = h.nav.mesh();
    ASSERT_NE(mesh, nullptr) << "the house has no navigation mesh";
    const auto* player = h.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    const auto start = mesh->samplePosition(player->transform().position(), 1.5f);
    ASSERT_TRUE(start.has_value()) << "the player's start is off the navigation mesh";
    // A bundle is taken when the player's body touches its pick-up sphere: standing within about a
    // metre of it, at most a little below or above it (a bundle on a table or a shelf).
    constexpr float kReach = 1.1f;
    constexpr float kBelow = 1.3f;
    constexpr float kAbove = 0.6f;
    int upstairs = 0;
    int cellar = 0;
    for (const GameObject* bundle : h.bundles()) {
        const Vec3 at = bundle->transform().position();
        const std::vector<Vec3> path = mesh->findPath(*start, at);
        ASSERT_FALSE(path.empty()) << bundle->name() << " has no path from the start";
        const Vec3 end = path.back();
        const float across = std::hypot(end.x - at.x, end.z - at.z);
        EXPECT_LE(across, kReach) << bundle->name() << " at " << at.x << " " << at.y << " " << at.z
                                  << ": the walk ends " << across << " m away";
        EXPECT_GE(end.y, at.y - kBelow) << bundle->name() << " is out of reach above the floor";
        EXPECT_LE(end.y, at.y + kAbove) << bundle->name() << " lies below the floor the walk ends on";
        upstairs += at.y > 3.0f ? 1 : 0;
        cellar += at.y < -2.0f ? 1 : 0;
    }
    EXPECT_GT(upstairs, 0) << "the walk never climbs the stairs";
    EXPECT_GT(cellar, 0) << "the walk never goes down into the cellar";
}

} // namespace
