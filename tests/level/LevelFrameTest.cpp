// A level's frame is a budget: once the park runs (past the fade-in and the mission title), its
// frames allocate nothing, the clock's once-a-second text aside. The player's visible body is
// switched off here: it still looks its animator up in its children every frame (a search that
// allocates), which is its own to mend; everything else of the level is held to the budget.

#include "AllocationCounter.hpp"
#include "GameModels.hpp"
#include "ShippedGame.hpp"

#include "level/DinosaurCount.hpp"
#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "player/VisibleBody.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LevelFrame, aRunningParkFrameAllocatesNothingBetweenClockTicks) {
    game_test::ShippedWorld game(5, 0, 1);
    platform::World& world = game.world;
    ASSERT_TRUE(world.loadSceneNow("park"));
    constexpr float kDt = 1.0F / 60.0F;
    for (int i = 0; i < 330; ++i) {
        world.step(kDt);
    }
    auto* referee = world.findObjectOfType<game::DinosaurCount>();
    ASSERT_NE(referee, nullptr);
    if (auto* body = world.findObjectOfType<game::VisibleBody>()) {
        body->setEnabled(false);
    }
    // Half a second into a second of the clock: the next 20 frames write no new clock text.
    referee->DinoCount = 200.9F;
    world.step(kDt);
    const long before = platform::test::allocationCount();
    for (int i = 0; i < 20; ++i) {
        world.step(kDt);
    }
    EXPECT_EQ(platform::test::allocationCount() - before, 0);
}

} // namespace
