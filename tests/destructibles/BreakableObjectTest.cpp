/*
 * Checks how a crate takes damage, breaks, pays gold, shows a reward popup and passes the break on
 * to its object and children. A typical test places a crate, steps the world briefly, hits it,
 * then reads the gold from the store and the popups from the player object. The break and its
 * payment happen inside the damage call, while the object leaves the scene on a later step, so it
 * matters whether an expectation stands before or after a run.
 */
#include "DestructiblesFixture.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/TextAccess.hpp"
#include "state/ProgressKeys.hpp"

#include <set>
#include <string_view>

namespace destructibles_test {
namespace {

class BreakableTest : public DestructiblesTest {
protected:
    // The members below are built before this body runs, so the player object and its hub already
    // exist when the tag and the two popups are set. The short run lets them start before a test
    // places its props.
    BreakableTest() {
        playerObject.setTag("Player");
        hub.Score = popup("Score");
        hub.ScoreVorna = popup("ScoreVorna");
        run(0.04F);
    }
    // Builds the three levels popupText walks down: popup, frame, text. Change the nesting here
    // and the lookup there has to follow.
    platform::Handle<GameObject> popup(const std::string& name) {
        GameObject& go = object(name, Vec3{0.0F, -20.0F, 0.0F});
        GameObject& frame = world.createObject(name + "Frame", &go.transform());
        GameObject& text = world.createObject(name + "Text", &frame.transform());
        text.add<platform::ScreenText>();
        return platform::Handle<GameObject>(&go);
    }
    // Follows the first child of the first child, and gives an empty string when that object shows
    // no text.
    std::string popupText(const platform::Handle<GameObject>& p) {
        const std::string* shown =
            platform::shownText(p->transform().children().front()->children().front()->gameObject());
        return shown != nullptr ? *shown : std::string();
    }
    void storyModeWithRewards() { world.store().setInt(game::keys::PupkinMode, 1); }
    std::int32_t gold() { return game::readKey(world.store(), game::keys::GoldLevel); }

    // Must stay above hub, whose initializer adds a component to this object.
    GameObject& playerObject = object("Player", Vec3{0.0F, -30.0F, 0.0F}, 11);
    game::FPSPlayer& hub = playerObject.add<game::FPSPlayer>();
};

TEST_F(BreakableTest, a_prop_breaks_at_one_point_of_damage_in_total_whatever_its_data_says) {
    game::BreakableObject& c = crate("Crate", Vec3{0.0F});
    const platform::Handle<GameObject> go(&c.gameObject());
    EXPECT_FLOAT_EQ(c.hitPoints, 1.0F);
    // Two halves make the one point: 1.0 - 0.5 leaves 0.5 and the crate stands, and the second 0.5
    // brings it to 0.
    c.ApplyDamage(0.5F, false);
    run(0.04F);
    EXPECT_TRUE(go.alive());
    EXPECT_FALSE(c.broken);
    c.ApplyDamage(0.5F, false);
    EXPECT_TRUE(c.broken);
    c.ApplyDamage(5.0F, false); // a broken prop ignores further hits
    run(0.04F);
    EXPECT_FALSE(go.alive());
}

TEST_F(BreakableTest, a_break_pays_only_in_the_gold_reward_mode) {
    struct Case {
        std::string_view key;
        int value;
        bool robot;
        bool pays;
    };
    const Case cases[] = {
        {game::keys::PupkinMode, 1, false, true}, {game::keys::PupkinMode, 0, false, false},
        {game::keys::FreeMode, 1, false, false},  {game::keys::SurvivalMode, 1, false, false},
        {game::keys::EndLevel, 1, false, false},  {game::keys::PupkinMode, 1, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + "=" + std::to_string(k.value) + (k.robot ? " robot" : ""));
        // Back to zero for each case, so gold() afterwards is what this one break paid.
        world.store().setInt(game::keys::GoldLevel, 0);
        world.store().setInt(game::keys::FreeMode, 0);
        world.store().setInt(game::keys::SurvivalMode, 0);
        world.store().setInt(game::keys::EndLevel, 0);
        // Reward mode goes on first and the case's own key is written over it. The row with value
        // 0 therefore switches the mode off again, while the other mode keys are tested with
        // reward mode still on.
        storyModeWithRewards();
        world.store().setInt(k.key, k.value);
        hub.Score->setActive(false);
        game::BreakableObject& c = crate("Crate", Vec3{0.0F});
        c.robot = k.robot;
        run(0.04F);
        c.takeDamage(kit::Hit{.amount = 20.0F, .kind = kit::HitKind::Bullet, .fromPlayer = true});
        run(0.04F);
        if (k.pays) {
            EXPECT_TRUE(gold() == 50 || gold() == 100 || gold() == 150) << gold();
            EXPECT_TRUE(hub.Score->activeSelf());
            EXPECT_EQ(popupText(hub.Score), "+" + std::to_string(gold()));
        } else {
            EXPECT_EQ(gold(), 0);
            EXPECT_FALSE(hub.Score->activeSelf());
        }
    }
}

TEST_F(BreakableTest, the_three_rewards_come_about_equally_often) {
    storyModeWithRewards();
    int counts[3] = {0, 0, 0};
    std::int32_t before = 0;
    // The payment is booked within ApplyDamage, so no step is needed between the 300 crates.
    for (int i = 0; i < 300; ++i) {
        crate("Crate", Vec3{0.0F}).ApplyDamage(1.0F, false);
        const std::int32_t paid = gold() - before;
        before = gold();
        ASSERT_TRUE(paid == 50 || paid == 100 || paid == 150) << paid;
        // Maps the reward to a slot: 50 gives 0, 100 gives 1, 150 gives 2. The assertion above
        // keeps the index in range.
        ++counts[paid / 50 - 1];
    }
    for (int c : counts) {
        // An even split is 100 each; the bound leaves room for chance.
        EXPECT_GT(c, 70);
    }
}

TEST_F(BreakableTest, vorna_breaks_props_as_hers_and_blasts_as_the_players) {
    storyModeWithRewards();
    hub.Score->setActive(false);
    hub.ScoreVorna->setActive(false);
    game::BreakableObject& byHer = crate("Crate", Vec3{0.0F});
    run(0.04F);
    byHer.takeDamage(kit::Hit{.amount = 30.0F, .kind = kit::HitKind::Melee, .fromPlayer = false});
    EXPECT_TRUE(hub.ScoreVorna->activeSelf());
    EXPECT_FALSE(hub.Score->activeSelf());
    EXPECT_EQ(popupText(hub.ScoreVorna), "+" + std::to_string(gold()));

    // Hidden again so that the last expectation speaks of the blast alone.
    hub.ScoreVorna->setActive(false);
    crate("Crate2", {2.0F, 0.0F, 0.0F});
    game::ExplosiveObject& b = barrel("Barrel", Vec3{0.0F, 0.0F, 3.0F});
    run(0.04F);
    b.ApplyDamage(100.0F);
    // Long enough for the barrel's 0.2 s delay to pass and the blast to reach the crate 2 m to the
    // side.
    run(0.3F);
    EXPECT_TRUE(hub.Score->activeSelf()) << "a blast breaks the crate as a player hit";
    EXPECT_FALSE(hub.ScoreVorna->activeSelf());
}

/// Answers the break's message, as a prop's shatter effect does.
class ExplodeListener : public platform::Behaviour {
public:
    int explodes = 0;
    void Explode() { ++explodes; }
    static void reflect(platform::TypeBuilder<ExplodeListener>& t) { t.message("Explode", &ExplodeListener::Explode); }
};

TEST_F(BreakableTest, the_break_tells_the_prop_and_its_children_to_explode) {
    platform::registerType<ExplodeListener>(types, "ExplodeListener");
    game::BreakableObject& c = crate("Crate", Vec3{0.0F});
    auto& own = c.gameObject().add<ExplodeListener>();
    GameObject& piece = world.createObject("Piece", &c.transform());
    auto& child = piece.add<ExplodeListener>();
    run(0.04F);
    c.ApplyDamage(1.0F, false);
    // Read without a step in between: the message arrives during the damage call.
    EXPECT_EQ(own.explodes, 1);
    EXPECT_EQ(child.explodes, 1);
}

} // namespace
} // namespace destructibles_test
