// The mansion's own piece of level data: the golf car parked in the garage as the vehicle the NPC
// code expects (an NPC marked `golfcar`, whose first child is the body and the body's second child
// the moving part). What every designed map shares is checked in MapDesignTest.cpp.

#include "GameModels.hpp"
#include "SceneData.hpp"

#include "app/RegisterTypes.hpp"
#include "npc/AI.hpp"
#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::GameObject;
using platform::Vec3;

TEST(Mansion, parksOneGolfCarInTheGarageAsAVehicleWithItsMovingPart) {
    platform::TypeRegistry types;
    escapade::registerAllTypes(types);
    auto store = platform::makeMemoryStore();
    store->setInt("Level", 51);
    store->setInt("Map", 5);
    platform::World world{platform::WorldConfig{5, &types, store.get()}};
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", types};
    platform::test::placeGameModels(library);
    std::string error;
    ASSERT_TRUE(platform::test::loadSceneFile(world, library, "mansion", &error)) << error;

    const game::AI* car = nullptr;
    int cars = 0;
    for (GameObject* o : world.allObjects()) {
        if (const auto* ai = o->get<game::AI>(); ai != nullptr && ai->golfcar) {
            car = ai;
            ++cars;
        }
    }
    ASSERT_EQ(cars, 1);
    EXPECT_TRUE(car->gameObject().activeInHierarchy()) << "the golf car is there whatever the enemy options";
    const platform::Transform& t = car->transform();
    ASSERT_GE(t.childCount(), 1);
    ASSERT_GE(t.child(0)->childCount(), 2) << "the body holds no moving part";
    EXPECT_GT(t.child(0)->child(1)->childCount(), 0) << "the moving part is empty";
    const Vec3 at = t.position();
    EXPECT_TRUE(at.x > 22.0f && at.x < 34.0f && at.z > -8.0f && at.z < 4.0f)
        << "parked at " << at.x << " " << at.z << ", outside the garage";
}

} // namespace
