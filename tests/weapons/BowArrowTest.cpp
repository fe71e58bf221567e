// The bow on the shipped rig, end to end: the draw held, the arrow taken from the pool, its flight
// and the blow it deals through the one damage entry point, 50 plus the draw's share of 20.

#include "WeaponRigFixture.hpp"

#include "projectiles/ArrowObject.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using platform::InputButton;
using ::testing::FloatNear;

struct DrawCase {
    float held;
    float draw;
    friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.held << " s"; }
};

class BowArrow : public WeaponRig, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BowArrow, the_arrow_strikes_the_target_once_for_fifty_and_its_draws_share_of_twenty) {
    const DrawCase& c = GetParam();
    load(8, R"(, {"name": "Target", "transform": {"position": [0, 1.2, 8]},
                  "components": [{"type": "BoxCollider", "size": [1, 2, 0.4]}, {"type": "CountingReceiver"}]})");
    auto* target = world.find("Target")->get<CountingReceiver>();
    ASSERT_NE(target, nullptr);
    seconds(2.2F);
    input().press(InputButton::fire);
    seconds(c.held); // maxHoldTime 1.5 s
    input().release(InputButton::fire);
    seconds(1.5F);
    ASSERT_EQ(target->hits, 1);
    EXPECT_THAT(target->total, FloatNear(50.0F + 20.0F * c.draw, 0.5F));
    EXPECT_EQ(target->last.kind, kit::HitKind::Projectile);
    EXPECT_TRUE(target->last.fromPlayer);
}

INSTANTIATE_TEST_SUITE_P(Draws, BowArrow, ::testing::Values(DrawCase{0.75F, 0.5F}, DrawCase{1.7F, 1.0F}));

} // namespace
} // namespace game::test
