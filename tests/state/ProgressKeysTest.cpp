/*
 * Checks the helpers that read, toggle and add to stored progress keys, using a fresh in-memory
 * store so that no value carries over between tests.
 */
#include "state/ProgressKeys.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ProgressKeys, AbsentKeysReadZero) {
    auto store = platform::makeMemoryStore();
    EXPECT_EQ(game::readKey(*store, game::keys::Map), 0);
    EXPECT_EQ(game::readKey(*store, game::keys::Weapon), 0);
    EXPECT_FALSE(game::flagOn(*store, game::keys::FreeMode));
}

TEST(ProgressKeys, ToggleTreatsAnythingButOneAsOff) {
    struct Case {
        std::int32_t before;
        std::int32_t after;
    };
    // The toggle is not a plain negation: 2 and -1 count as off and so become 1, and just 1
    // becomes 0.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{-1, 1}}) {
        auto store = platform::makeMemoryStore();
        game::storeKey(*store, game::keys::Easy, c.before);
        game::toggleKey(*store, game::keys::Easy);
        EXPECT_EQ(game::readKey(*store, game::keys::Easy), c.after) << "from " << c.before;
    }
}

TEST(ProgressKeys, AddingSaturatesAtTheInt32Range) {
    auto store = platform::makeMemoryStore();
    // Starting 5 short of the limit, adding 1000 would overflow a 32-bit integer by 995; the sum
    // stops at the limit instead, and likewise at the lower end.
    game::storeKey(*store, game::keys::Gold, std::numeric_limits<std::int32_t>::max() - 5);
    game::addToKey(*store, game::keys::Gold, 1000);
    EXPECT_EQ(game::readKey(*store, game::keys::Gold), std::numeric_limits<std::int32_t>::max());
    game::storeKey(*store, game::keys::Gold, std::numeric_limits<std::int32_t>::min() + 5);
    game::addToKey(*store, game::keys::Gold, -1000);
    EXPECT_EQ(game::readKey(*store, game::keys::Gold), std::numeric_limits<std::int32_t>::min());
}

} // namespace
