/*
 * Checks the score and target read-outs, the clock format and the rule that shows or hides a group
 * of objects by game mode. The read-outs take their values from stored keys, so the tests set
 * keys, step a frame and look at the text on the screen component. The target wording and the
 * clock are plain functions and are tested from tables without a world.
 */
#include "GameTestWorld.hpp"

#include "platform/ui/ScreenText.hpp"
#include "state/GoldText.hpp"
#include "state/Goldtext2.hpp"
#include "state/ScreenReadout.hpp"
#include "state/wave.hpp"

#include <gtest/gtest.h>

namespace {

using game_test::GameWorld;
namespace keys = game::keys;

// Going by the cases, the numbers in keys are the target score, the survival switch, the non-stop
// switch, the day or wave, and the place.
struct TargetCase {
    const char* name;
    game::Goldtext2::Shown keys;
    const char* text;
};

class TargetText : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetText, namesTheTargetAndTheDayOrWave) {
    EXPECT_EQ(game::Goldtext2::targetText(GetParam().keys), GetParam().text);
}

// Story days are shown within their place: 15 reads DAY 5 and 59 reads DAY 9, while 62 lies past
// the story and is written in full without a place name. The survival case has both switches on,
// which shows that survival wins over non-stop.
INSTANTIATE_TEST_SUITE_P(
    Modes, TargetText,
    ::testing::Values(TargetCase{"story_park", {700, 0, 0, 1, 0}, "Target Score: 700\n DAY 1 PARK"},
                      TargetCase{"story_grandpa", {3500, 0, 0, 15, 1}, "Target Score: 3500\n DAY 5 GRANDPA"},
                      TargetCase{"story_mansion", {12300, 0, 0, 59, 5}, "Target Score: 12300\n DAY 9 MANSION"},
                      TargetCase{"past_the_story", {12900, 0, 0, 62, 3}, "Target Score: 12900\n DAY 62"},
                      TargetCase{"non_stop", {1100, 0, 1, 3, 4}, "Target Score: 1100\n DAY 3 NON STOP"},
                      TargetCase{"survival", {900, 1, 1, 2, 2}, "Target Score: 900\n WAVE 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Members are initialised in the order they are declared, so each object must stay above the
// components added to it.
struct ReadoutWorld : GameWorld {
    platform::GameObject& gold = object("GoldText");
    platform::ScreenText& goldText = gold.add<platform::ScreenText>();
    game::GoldText& score = gold.add<game::GoldText>();
    platform::GameObject& target = object("Target");
    platform::ScreenText& targetText = target.add<platform::ScreenText>();
    game::Goldtext2& targetReadout = target.add<game::Goldtext2>();

    // The texts start with wording that no read-out produces, so a test can tell an untouched text
    // from a rewritten one.
    ReadoutWorld() {
        goldText.text = "from the scene";
        targetText.text = "target from the scene";
        score.textColor = platform::Color{1.0F, 0.9F, 0.2F, 1.0F};
        score.horizontalOffset = 0.05F;
        score.verticalOffset = 0.9F;
    }
};

TEST(GoldText, showsTheCollectedGoldLaidOutFromTheScreenEachFrame) {
    ReadoutWorld w;
    w.set(keys::GoldLevel, 150);
    w.frame();
    EXPECT_EQ(w.goldText.text, "Score: 150");
    EXPECT_FLOAT_EQ(w.score.horizontalOffsetAmt, 0.05F);
    EXPECT_FLOAT_EQ(w.score.verticalOffsetAmt, 0.9F);
    // The layout scales with a 1280 x 720 screen: 0.032 x 720 = 23.04 gives size 23, 0.05 x 1280 =
    // 64 and 0.9 x 720 = 648.
    EXPECT_EQ(w.goldText.fontSize, 23) << "0.032 of 720 px, rounded";
    EXPECT_FLOAT_EQ(w.goldText.pixelOffset.x, 64.0F);
    EXPECT_FLOAT_EQ(w.goldText.pixelOffset.y, 648.0F);
    EXPECT_FLOAT_EQ(w.goldText.color.g, 0.9F);
    EXPECT_FLOAT_EQ(w.score.oldWidth, 1280.0F);
    w.set(keys::GoldLevel, 200);
    w.frame();
    EXPECT_EQ(w.goldText.text, "Score: 200");
}

TEST(GoldText, inFreeModeKeepsTheSceneTextButAMoneyPickUpStillRefreshesIt) {
    ReadoutWorld w;
    w.set(keys::FreeMode, 1);
    w.set(keys::GoldLevel, 50);
    w.frame();
    EXPECT_EQ(w.goldText.text, "from the scene");
    EXPECT_EQ(w.targetText.text, "target from the scene");
    // The per-frame refresh is held back in free mode, but this direct call writes the text
    // whatever the mode.
    w.score.UpdateGold();
    EXPECT_EQ(w.goldText.text, "Score: 50");
}

TEST(Goldtext2, followsTheTargetAsPopUpsRaiseIt) {
    ReadoutWorld w;
    // Gold holds the target score here, while the collected score shown by the other read-out
    // comes from GoldLevel.
    w.set(keys::Gold, 700);
    w.set(keys::Level, 1);
    w.frame();
    EXPECT_EQ(w.targetText.text, "Target Score: 700\n DAY 1 PARK");
    w.set(keys::Gold, 750);
    w.frame();
    EXPECT_EQ(w.targetText.text, "Target Score: 750\n DAY 1 PARK");
}

struct ClockCase {
    float seconds;
    const char* text;
};

TEST(FormatClock, writesTwoDigitMinutesAndSeconds) {
    // Fractions are cut off, not rounded: 75.9 s is 1 min 15 s. Minutes may grow past two digits,
    // and a negative time reads as zero.
    for (const ClockCase c : {ClockCase{0.0F, "00:00"}, ClockCase{29.9F, "00:29"}, ClockCase{75.9F, "01:15"},
                              ClockCase{305.0F, "05:05"}, ClockCase{6000.0F, "100:00"}, ClockCase{-0.5F, "00:00"}}) {
        char out[24];
        game::formatClock(c.seconds, out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

// The three bools choose the kind of object and the ints are key values. With no bool set the
// object belongs to the zombies.
struct WaveCase {
    const char* name;
    bool robot, money, moneybase;
    int easy, easy1, robotKey, robot1, freeMode;
    bool active;
};

class WaveVisibility : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveVisibility, showsTheObjectByItsOptionAndTheMode) {
    const WaveCase& c = GetParam();
    GameWorld w;
    w.set(keys::Easy, c.easy);
    w.set(keys::Easy1, c.easy1);
    w.set(keys::Robot, c.robotKey);
    w.set(keys::Robot1, c.robot1);
    w.set(keys::FreeMode, c.freeMode);
    platform::GameObject& group = w.inactive("Group");
    auto& marks = group.add<game::wave>();
    marks.robot = c.robot;
    marks.money = c.money;
    marks.moneybase = c.moneybase;
    // The group is activated after its options and the keys are set, and is checked without a
    // frame in between, so the choice is made during activation.
    group.setActive(true);
    EXPECT_EQ(group.activeSelf(), c.active);
}

// The cases without either option switch on the other kind's keys, to show that zombies ignore the
// robot keys and robots the zombie keys. An option counts when it is exactly 1, so 2 hides the
// object. Free mode hides base money but leaves other money visible.
INSTANTIATE_TEST_SUITE_P(
    Options, WaveVisibility,
    ::testing::Values(WaveCase{"zombies_without_either_option", false, false, false, 0, 0, 1, 1, 0, false},
                      WaveCase{"zombies_with_their_option", false, false, false, 1, 0, 0, 0, 0, true},
                      WaveCase{"zombies_in_survival", false, false, false, 0, 1, 0, 0, 0, true},
                      WaveCase{"zombie_option_not_one", false, false, false, 2, 0, 0, 0, 0, false},
                      WaveCase{"robots_without_either_option", true, false, false, 1, 1, 0, 0, 0, false},
                      WaveCase{"robots_with_their_option", true, false, false, 0, 0, 1, 0, 0, true},
                      WaveCase{"robots_in_survival", true, false, false, 0, 0, 0, 1, 0, true},
                      WaveCase{"base_money_outside_free_mode", false, true, true, 0, 0, 0, 0, 0, true},
                      WaveCase{"base_money_in_free_mode", false, true, true, 0, 0, 0, 0, 1, false},
                      WaveCase{"other_money_in_free_mode", false, true, false, 0, 0, 0, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
