// The kid's small game on every map as it ships: the player walking past the hint shows it with the
// green beacon over the kid's way home, the hint going again ten seconds later; the kid the level
// picked, led into the escape zone, is known there by his feet and taken home.

#include "GameModels.hpp"
#include "SceneData.hpp"
#include "ShippedGame.hpp"

#include "level/kidinfo.hpp"
#include "level/kidposition.hpp"
#include "level/kidscape.hpp"
#include "platform/data/Content.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "player/FPSPlayer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using platform::GameObject;
using platform::Vec3;

struct FriendsMap {
    const char* scene;
    int map;
};

// GoogleTest finds this overload by argument lookup and prints the scene's name in failures
// instead of the struct's raw bytes.
void PrintTo(const FriendsMap& c, std::ostream* out) {
    *out << c.scene;
}

const FriendsMap kFriendsMaps[] = {{"park", 0},  {"housefirst", 1}, {"house1", 2},
                                   {"super", 3}, {"gym", 4},        {"mansion", 5}};

constexpr float kDt = 0.02F;

class MapFriends : public ::testing::TestWithParam<FriendsMap> {
protected:
    // A fatal assertion cannot be used in a constructor, so a failed load is only recorded in
    // `loaded`; every test has to assert it first, before touching the scene.
    MapFriends() {
        world.clock().setFixedDeltaTime(kDt);
        // The level follows from the map: gym, map 4, plays level 41, and park, map 0, level 1.
        // Both keys are written before the scene loads, so whatever reads them while loading finds
        // them set.
        store->setInt("Level", GetParam().map * 10 + 1);
        store->setInt("Map", GetParam().map);
        std::string error;
        platform::test::placeGameModels(library);
        // The loader reports the objects it made, and the callback passes them on to the
        // navigation system.
        loaded = platform::test::loadSceneFile(world, library, GetParam().scene, &error,
                                               [this](const auto& made) { nav.sceneCreated(world, made); });
        EXPECT_TRUE(loaded) << error;
    }
    void run(float seconds) {
        // Rounded, not truncated, so a quotient landing just under a whole number loses no step:
        // 0.2 seconds is ten steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            world.step(kDt);
        }
    }

    // Declared before the world, which keeps a plain pointer to it: the store is built first and
    // destroyed last.
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{9, &game_test::allGameTypes(), store.get()}};
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::NavSystem& nav = world.addSystem(std::make_unique<platform::NavSystem>());
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", game_test::allGameTypes()};
    bool loaded = false;
};

TEST_P(MapFriends, walkingPastTheHintShowsItAndLightsTheBeaconForGood) {
    ASSERT_TRUE(loaded);
    run(kDt);
    auto* hint = world.findObjectOfType<game::kidinfo>();
    auto* player = world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(player, nullptr);
    player->transform().setPosition(hint->transform().position() + Vec3{0.0F, 0.9F, 0.0F});
    run(0.2F);
    EXPECT_TRUE(hint->info->activeSelf());
    EXPECT_TRUE(hint->signal->activeSelf());
    // By now 10.2 seconds have passed since the move, enough for the hint's ten; the beacon must
    // outlast it.
    run(10.0F);
    EXPECT_FALSE(hint->info->activeSelf());
    EXPECT_TRUE(hint->signal->activeSelf());
}

TEST_P(MapFriends, theKidLedIntoTheEscapeZoneIsTakenHome) {
    ASSERT_TRUE(loaded);
    run(kDt);
    const auto* kids = world.findObjectOfType<game::kidposition>();
    const auto* escape = world.findObjectOfType<game::kidscape>();
    ASSERT_NE(kids, nullptr);
    ASSERT_NE(escape, nullptr);
    GameObject* kid = nullptr;
    // The level shows its choice by leaving that kid active. The handle is tested before it is
    // followed, and with several active the last would be taken.
    for (const auto* k : {&kids->kid, &kids->kid2, &kids->kid3, &kids->kid4}) {
        if (k->alive() && (*k)->activeSelf()) {
            kid = k->get();
        }
    }
    ASSERT_NE(kid, nullptr) << "the level picked no kid";
    // The key must still be 0 here, or the 1 below would not prove that this move brought the kid
    // home.
    EXPECT_EQ(store->getInt("Kid"), 0);
    kid->transform().setPosition(escape->transform().position());
    run(0.2F);
    EXPECT_EQ(store->getInt("Kid"), 1);
    EXPECT_EQ(kid->transform().position(), game::kidscape::kHidingPlace);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapFriends, ::testing::ValuesIn(kFriendsMaps),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
