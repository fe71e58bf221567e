/*
 * Tests the referee that runs a level, from its start to a win or a loss. It takes its settings
 * from saved keys as it wakes, then sets the money target, clock, title and weapons. Each later
 * frame it compares the clock, the money and the player's state, and reports the end through the
 * EndLevel key and a panel. The tests therefore set keys first, wake the HUD object, and only then
 * change money, time or the exit flag. Tables of cases cover modes, unlocking and loadouts.
 */
#include "LevelRig.hpp"

#include "level/DinosaurCount.hpp"
#include "platform/ui/UiText.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::RigWorld;
namespace keys = game::keys;
using platform::GameObject;
using platform::Handle;

// A map's referee: the clock on a HUD object, the end panels, the title panel (its text two levels
// down), the exit and its hint, and the rig's weapons.
struct LevelMap : RigWorld {
    // Created switched off so the referee does not wake, and does not read any key, before a test
    // has set them.
    GameObject& hud = inactive("Clock");
    platform::ScreenText& clock = hud.add<platform::ScreenText>();
    game::DinosaurCount& referee = hud.add<game::DinosaurCount>();
    GameObject& lose = inactive("Lose");
    GameObject& win = inactive("Win");
    GameObject& begin = inactive("Begin");
    // Uses the begin panel declared above it; members are initialized in declaration order, so
    // these lines cannot be reordered freely.
    GameObject& frameObject = world.createObject("Frame", &begin.transform());
    GameObject& titleObject = world.createObject("Title", &frameObject.transform());
    platform::UiText& title = titleObject.add<platform::UiText>();
    GameObject& exit = inactive("Exit");
    GameObject& hint = inactive("ExitHint");
    GameObject& plate = world.createObject("ClockPlate");

    LevelMap() {
        referee.lose = Handle<GameObject>(&lose);
        referee.win = Handle<GameObject>(&win);
        referee.begin = Handle<GameObject>(&begin);
        referee.exitobj = Handle<GameObject>(&exit);
        referee.exittext = Handle<GameObject>(&hint);
        referee.clockPlate = Handle<GameObject>(&plate);
        referee.Knife = weaponObject(1);
        referee.M1911 = weaponObject(2);
        referee.Shotgun = weaponObject(3);
        referee.MP5 = weaponObject(4);
        referee.AK47 = weaponObject(5);
        referee.MP4 = weaponObject(6);
        referee.Sniper = weaponObject(7);
        referee.Bow = weaponObject(8);
        referee.Katana = weaponObject(9);
        referee.FragGrenade = weaponObject(10);
        referee.pupkinweapon = weaponObject(11);
        referee.pupkinweapon2 = weaponObject(12);
        referee.Shield = weaponObject(13);
        referee.textColor = platform::Color{0.2F, 0.9F, 1.0F, 1.0F};
        // A known baseline, no weapon owned, ammo 10 and damage 20, so anything the referee hands
        // out or upgrades shows as a difference.
        for (game::WeaponBehavior* w : weapons) {
            w->haveWeapon = false;
            w->ammo = 10;
            w->damage = 20;
        }
    }
    /// Starts the level with the keys set so far.
    void play() {
        hud.setActive(true);
        frame();
    }
    // Puts the money collected in this level (GoldLevel) level with the target (Gold). Call it
    // after the level has started, because the start writes the target and resets the collected
    // money to 0.
    void reachTarget() { set(keys::GoldLevel, key(keys::Gold)); }
};

// Expected start of one level. The table's targets follow 500 + 200 per level and its clocks 300 s
// + 5 s per level: level 15 gives 3500 and 375 s. These two depend on the level alone; the map and
// the mode change only the title.
struct StartCase {
    const char* name;
    int level, map, freeMode, nonStop, survival;
    int gold;
    float clock;
    const char* title; // null: no title panel
};

class LevelStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LevelStart, setsTheTargetTheClockAndTheTitle) {
    const StartCase& c = GetParam();
    LevelMap m;
    m.set(keys::Level, c.level);
    m.set(keys::Map, c.map);
    m.set(keys::FreeMode, c.freeMode);
    m.set(keys::NonStopMode, c.nonStop);
    m.set(keys::SurvivalMode, c.survival);
    // Leftovers of an earlier level. The start has to clear the first three and replace the old
    // target, otherwise a new level could begin already ended or with money in hand.
    m.set(keys::ExitMenu, 1);
    m.set(keys::EndLevel, 1);
    m.set(keys::GoldLevel, 400);
    m.set(keys::Gold, 99999);
    m.hud.setActive(true);
    // A frame of zero length starts the level without taking anything off the clock, so the
    // starting value can be compared directly.
    m.world.step(0.0F);
    EXPECT_EQ(m.key(keys::Gold), c.gold);
    EXPECT_EQ(m.key(keys::GoldLevel), 0);
    EXPECT_EQ(m.key(keys::EndLevel), 0);
    EXPECT_EQ(m.key(keys::ExitMenu), 0);
    EXPECT_FLOAT_EQ(m.referee.DinoCount, c.clock);
    EXPECT_EQ(m.referee.Level, c.level);
    EXPECT_EQ(m.referee.Map, c.map);
    EXPECT_EQ(m.begin.activeSelf(), c.title != nullptr);
    if (c.title != nullptr) {
        EXPECT_EQ(m.title.text, c.title);
    }
    EXPECT_EQ(m.clock.fontSize, 23);
}

// Story titles count days within a map, ten levels to each: level 34 on map 3 is day 4. Level 61
// and non-stop mode show the plain level number instead, whatever the map. Free mode wants the key
// to be exactly 1 for its title; with 2 the level still gets its target and clock, but no title
// panel.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelStart,
    ::testing::Values(
        StartCase{"park_day_1", 1, 0, 0, 0, 0, 700, 305.0F, "STEAL MONEY AND ESCAPE \n \n DAY 1 PARK"},
        StartCase{"grandpa_day_5", 15, 1, 0, 0, 0, 3500, 375.0F, "STEAL MONEY AND ESCAPE \n \n DAY 5 GRANDPA"},
        StartCase{"grandma_day_3", 23, 2, 0, 0, 0, 5100, 415.0F, "STEAL MONEY AND ESCAPE \n \n DAY 3 GRANDMA"},
        StartCase{"supermarket", 34, 3, 0, 0, 0, 7300, 470.0F, "STEAL MONEY AND ESCAPE \n \n DAY 4 SUPERMARKET"},
        StartCase{"club", 41, 4, 0, 0, 0, 8700, 505.0F, "STEAL MONEY AND ESCAPE \n \n DAY 1 CLUB"},
        StartCase{"mansion", 59, 5, 0, 0, 0, 12300, 595.0F, "TAKE MONEY AND ESCAPE \n \n DAY 9 MANSION"},
        StartCase{"past_the_story", 61, 2, 0, 0, 0, 12700, 605.0F, "CONTINUE THE PARTY \n \n DAY 61"},
        StartCase{"non_stop", 3, 4, 0, 1, 0, 1100, 315.0F, "CONTINUE THE PARTY \n \n DAY 3"},
        StartCase{"survival", 2, 1, 0, 0, 1, 900, 310.0F, "SMASH ZOMBIES AND ROBOTS \n \n WAVE 2"},
        StartCase{"free_mode", 20, 1, 1, 0, 0, 4500, 400.0F, "FREE MODE"},
        StartCase{"free_mode_key_not_one", 20, 1, 2, 0, 0, 4500, 400.0F, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The clock's plate shows only while the clock reads: never an empty plate at the top of the screen.
TEST(DinosaurCount, theClockPlateShowsOnlyWhileTheClockReads) {
    struct Case {
        const char* name;
        int freeMode, nonStop, survival;
        bool plate;
    };
    for (const Case& c : {Case{"story", 0, 0, 0, true}, Case{"non-stop", 0, 1, 0, true},
                          Case{"survival", 0, 0, 1, false}, Case{"free mode", 1, 0, 0, false}}) {
        // A fresh map for each case, because the mode is read when the level starts.
        LevelMap m;
        m.set(keys::Level, 3);
        m.set(keys::FreeMode, c.freeMode);
        m.set(keys::NonStopMode, c.nonStop);
        m.set(keys::SurvivalMode, c.survival);
        m.play();
        EXPECT_EQ(m.plate.activeSelf(), c.plate) << c.name;
        EXPECT_EQ(m.clock.text.empty(), !c.plate) << c.name;
        // A second frame catches a plate that is right at the start but is switched back by the
        // regular update.
        m.frame();
        EXPECT_EQ(m.plate.activeSelf(), c.plate) << c.name << ", a frame on";
        if (c.plate) {
            // The next frame uses up 0.01 s. Only the modes with a running clock can time out,
            // hence the condition.
            m.referee.DinoCount = 0.01F;
            m.frame();
            EXPECT_FALSE(m.plate.activeSelf()) << c.name << ": the time-out blanks the clock and its plate";
        }
    }
}

TEST(DinosaurCount, theClockReadsMinutesAndSecondsAndTurnsRedUnderThirtySeconds) {
    LevelMap m;
    m.set(keys::Level, 1);
    m.play();
    // Level 1 starts at 305 s and play has already run one frame, leaving slightly under 305. The
    // seconds are cut, not rounded, which gives 5 minutes and 4 seconds.
    EXPECT_EQ(m.clock.text, "TIME: 05:04");
    EXPECT_FLOAT_EQ(m.clock.color.g, 0.9F);
    EXPECT_FLOAT_EQ(m.clock.pixelOffset.x, 0.95F * 1280.0F);
    // The frame's own time is added in advance, so 29.9 s remain after it: shown as 29 and below
    // the limit of 30 for red.
    m.referee.DinoCount = 29.9F + game_test::kDt;
    m.frame();
    EXPECT_EQ(m.clock.text, "TIME: 00:29");
    EXPECT_EQ(m.clock.color, platform::Color::red());
    EXPECT_GT(m.referee.Timepositive, 0.0F);
}

TEST(DinosaurCount, runningOutOfTimeLosesOnceAndBlanksTheClock) {
    LevelMap m;
    m.set(keys::Level, 1);
    m.play();
    m.referee.DinoCount = 0.01F;
    m.frame();
    EXPECT_EQ(m.key(keys::EndLevel), 1);
    EXPECT_TRUE(m.lose.activeSelf());
    EXPECT_FALSE(m.win.activeSelf());
    EXPECT_FLOAT_EQ(m.referee.DinoCount, 0.0F);
    EXPECT_EQ(m.clock.text, "");
    const float t = m.referee.Timepositive;
    // Closing the panel by hand makes a repeat visible: a second loss would open it again.
    m.lose.setActive(false);
    m.frame();
    EXPECT_FALSE(m.lose.activeSelf()) << "the level ended once";
    EXPECT_GT(m.referee.Timepositive, t) << "the elapsed time keeps counting";
}

TEST(DinosaurCount, aRetryClearingTheEndInTheFrameItLeavesEndsNothingAgain) {
    LevelMap m;
    m.set(keys::Level, 1);
    m.play();
    m.referee.DinoCount = 0.01F;
    m.frame();
    ASSERT_TRUE(m.lose.activeSelf());
    m.lose.setActive(false);
    m.set(keys::EndLevel, 0); // the end panel's retry, before the loading screen opens
    // The clock still stands at 0 and the key no longer says the level is over. The referee must
    // remember the end by itself, or it would lose the level a second time here.
    m.frame();
    EXPECT_FALSE(m.lose.activeSelf());
    EXPECT_EQ(m.key(keys::EndLevel), 0);
    // The winning side is tried as well: target reached and player in the exit, yet the finished
    // level may not turn into a win.
    m.reachTarget();
    m.player.exitbool = true;
    m.frame();
    EXPECT_FALSE(m.win.activeSelf());
}

TEST(DinosaurCount, theExitOpensAtTheTargetAndWalkingInWins) {
    LevelMap m;
    m.set(keys::Level, 1);
    m.set(keys::LevelUnlock, 1);
    m.play();
    // Level 1 has a target of 700, so 650 is just short and the exit has to stay shut.
    m.set(keys::GoldLevel, 650);
    m.frame();
    EXPECT_FALSE(m.exit.activeSelf());
    m.reachTarget();
    m.frame();
    EXPECT_TRUE(m.exit.activeSelf());
    EXPECT_TRUE(m.hint.activeSelf());
    EXPECT_EQ(m.key(keys::EndLevel), 0) << "the player has to walk into the exit";
    m.player.exitbool = true;
    m.frame();
    EXPECT_EQ(m.key(keys::EndLevel), 1);
    EXPECT_TRUE(m.win.activeSelf());
    EXPECT_EQ(m.key(keys::LevelUnlock), 2);
    // The player still stands in the exit with the target met, so this frame would win again, and
    // might unlock a further level, if the end were not remembered.
    m.win.setActive(false);
    m.frame();
    EXPECT_FALSE(m.win.activeSelf());
    EXPECT_EQ(m.key(keys::LevelUnlock), 2);
}

// A win with the highest unlocked level before it, the level played, whether non-stop mode is on,
// and the unlocked level expected afterwards.
struct UnlockCase {
    const char* name;
    int unlocked, level, nonStop, after;
};

class UnlockRule : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockRule, aWonStoryLevelOpensTheNextAndTheFreeModeLevelWithIt) {
    const UnlockCase& c = GetParam();
    LevelMap m;
    m.set(keys::Level, c.level);
    m.set(keys::LevelUnlock, c.unlocked);
    m.set(keys::NonStopMode, c.nonStop);
    m.play();
    m.reachTarget();
    m.player.exitbool = true;
    m.frame();
    EXPECT_TRUE(m.win.activeSelf());
    EXPECT_EQ(m.key(keys::LevelUnlock), c.after);
}

// Winning the highest open level unlocks the next one: 3 gives 4. Where the next is a free mode
// level, the one after it opens too, so 9 gives 11 and 59 gives 61. Replaying level 3 with 7
// unlocked must not lower the value, 61 is the ceiling, and non-stop mode unlocks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockRule,
    ::testing::Values(UnlockCase{"next_level", 3, 3, 0, 4}, UnlockCase{"over_the_free_mode_level", 9, 9, 0, 11},
                      UnlockCase{"over_the_last_free_mode_level", 59, 59, 0, 61}, UnlockCase{"already_won", 7, 3, 0, 7},
                      UnlockCase{"the_last_story_level", 60, 60, 0, 61}, UnlockCase{"past_the_story", 61, 61, 0, 61},
                      UnlockCase{"non_stop", 3, 3, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DinosaurCount, aTimeOutAndAnExitInTheSameFrameLose) {
    LevelMap m;
    m.set(keys::Level, 5);
    m.set(keys::LevelUnlock, 5);
    m.play();
    m.reachTarget();
    m.player.exitbool = true;
    // Runs out in the same frame in which the exit condition is met, so the result depends on the
    // time-out being decided before the win.
    m.referee.DinoCount = 0.001F;
    m.frame();
    EXPECT_TRUE(m.lose.activeSelf());
    EXPECT_FALSE(m.win.activeSelf());
    EXPECT_TRUE(m.exit.activeSelf()) << "the exit still opens";
    EXPECT_EQ(m.key(keys::LevelUnlock), 5);
}

TEST(DinosaurCount, aDeadPlayerOnTheExitDoesNotWin) {
    LevelMap m;
    m.set(keys::Level, 1);
    m.play();
    m.reachTarget();
    // Above zero but still treated as dead, so the win check cannot simply ask for more than 0 hit
    // points.
    m.player.hitPoints = 0.5F;
    m.player.exitbool = true;
    m.frame();
    EXPECT_FALSE(m.win.activeSelf());
    EXPECT_EQ(m.key(keys::EndLevel), 0);
}

TEST(DinosaurCount, survivalIsWonAtTheTargetOnceWithoutAClock) {
    LevelMap m;
    m.set(keys::Level, 2);
    m.set(keys::SurvivalMode, 1);
    m.set(keys::LevelUnlock, 2);
    m.play();
    EXPECT_EQ(m.clock.text, "");
    // The start value for level 2, 300 + 2 * 5, is still set in survival but never counted down.
    EXPECT_FLOAT_EQ(m.referee.DinoCount, 310.0F) << "no clock runs";
    m.reachTarget();
    // No exit flag is set: in this mode reaching the target is enough to win. The unlocked level
    // stays at 2, as only story wins raise it.
    m.frame();
    EXPECT_TRUE(m.win.activeSelf());
    EXPECT_EQ(m.key(keys::EndLevel), 1);
    EXPECT_EQ(m.key(keys::LevelUnlock), 2);
    m.win.setActive(false);
    m.frame();
    EXPECT_FALSE(m.win.activeSelf()) << "the level ended once";
}

// The two saved weapon choices and the weapons that should be owned as a result.
struct LoadoutCase {
    const char* name;
    int weapon, weapon2;
    std::vector<std::size_t> given; // entries of the weapon order list
};

class WeaponSetUp : public ::testing::TestWithParam<LoadoutCase> {};

TEST_P(WeaponSetUp, handsOutTheChosenWeaponsWithTheirUpgrades) {
    const LoadoutCase& c = GetParam();
    LevelMap m;
    m.set(keys::Weapon, c.weapon);
    m.set(keys::Weapon2, c.weapon2);
    // Every ammo upgrade is 30 and every damage upgrade 5, so an upgraded weapon reads 40 and 25
    // against the baseline of 10 and 20. A weapon that was not chosen must keep the baseline
    // although its keys are set.
    for (const std::string_view k : {keys::M1911Ammo, keys::ShotgunAmmo, keys::MP5Ammo, keys::AK47Ammo, keys::M4Ammo,
                                     keys::SniperAmmo, keys::BowAmmo, keys::GrenadeAmmo}) {
        m.set(k, 30);
    }
    for (const std::string_view k :
         {keys::M1911Damage, keys::ShotgunDamage, keys::MP5Damage, keys::AK47Damage, keys::M4Damage, keys::SniperDamage,
          keys::KnifeDamage, keys::BowDamage, keys::KatanaDamage, keys::GrenadeDamage, keys::ShieldDamage}) {
        m.set(k, 5);
    }
    // No frame is run: the weapons have to be handed out while the referee wakes, so that they are
    // ready before a weapon rig starts.
    m.hud.setActive(true);
    for (std::size_t i = 0; i < m.weapons.size(); ++i) {
        const bool given = std::find(c.given.begin(), c.given.end(), i) != c.given.end();
        EXPECT_EQ(m.weapon(i).haveWeapon, given) << i;
        // Entries 11 and 12 are given without any upgrade.
        const bool upgraded = given && i != 11 && i != 12;
        EXPECT_EQ(m.weapon(i).damage, upgraded ? 25 : 20) << i;
        // The knife (1), katana (9) and shield (13) have a damage key but no ammo key, so their
        // ammo stays at 10.
        const bool hasAmmoKey = upgraded && i != 1 && i != 9 && i != 13;
        EXPECT_EQ(m.weapon(i).ammo, hasAmmoKey ? 40 : 10) << i;
    }
}

// Entries 11 and 12 are given only when both choices are 0; a shield alone already rules them out.
// Values that name no weapon give nothing at all, not even that pair.
INSTANTIATE_TEST_SUITE_P(
    Loadouts, WeaponSetUp,
    ::testing::Values(LoadoutCase{"nothing_chosen", 0, 0, {11, 12}}, LoadoutCase{"shield_and_no_primary", 0, 13, {13}},
                      LoadoutCase{"pistol_and_knife", 2, 1, {2, 1}}, LoadoutCase{"shotgun_and_bow", 3, 8, {3, 8}},
                      LoadoutCase{"mp5_and_katana", 4, 9, {4, 9}}, LoadoutCase{"ak47_and_grenade", 5, 10, {5, 10}},
                      LoadoutCase{"m4_alone", 6, 0, {6}}, LoadoutCase{"sniper_alone", 7, 0, {7}},
                      LoadoutCase{"unknown_values", 42, 77, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two saved weapon choices and the weapon expected in hand; 0 stands for the fists.
struct DrawnCase {
    const char* name;
    int weapon, weapon2;
    int drawn; // the entry of the weapon order list in hand once the rig starts
};

class FirstDrawn : public ::testing::TestWithParam<DrawnCase> {};

// The gun bought and chosen in the shop is in hand as the level starts, whatever else was chosen;
// with no gun the rig keeps its bare fists (the pupkin weapons wait at their stands, the grenade
// and the melee weapons are a key away).
TEST_P(FirstDrawn, theChosenGunIsInHandAtTheStart) {
    const DrawnCase& c = GetParam();
    LevelMap m;
    // A preset the referee has to override: with the shotgun chosen, entry 3 must come up and not
    // 2.
    m.inventory.firstWeapon = 2;
    // Unlike the weapons handed out by the referee, the fists in entry 0 are owned from the
    // beginning and are what remains without a gun.
    m.weapon(0).haveWeapon = true;
    m.set(keys::Weapon, c.weapon);
    m.set(keys::Weapon2, c.weapon2);
    // The referee must wake before the weapon rig, since the rig draws its first weapon when it
    // starts and needs the ownership and the choice to be settled by then.
    m.hud.setActive(true);
    m.weaponRig.setActive(true);
    m.frame();
    EXPECT_EQ(m.inventory.currentWeaponNumber, c.drawn);
    if (c.drawn > 0) {
        EXPECT_TRUE(m.weapon(static_cast<std::size_t>(c.drawn)).gameObject().activeSelf());
    }
}

// The second choice never decides what is drawn: with shotgun and bow both owned, 3 is in hand.
// With nothing chosen, 11 and 12 are owned but the fists stay up, and the unknown value 42 ends
// the same way.
INSTANTIATE_TEST_SUITE_P(Loadouts, FirstDrawn,
                         ::testing::Values(DrawnCase{"pistol", 2, 0, 2}, DrawnCase{"shotgun_and_bow", 3, 8, 3},
                                           DrawnCase{"mp5_and_knife", 4, 1, 4}, DrawnCase{"ak47_and_grenade", 5, 10, 5},
                                           DrawnCase{"m4", 6, 0, 6}, DrawnCase{"sniper_and_katana", 7, 9, 7},
                                           DrawnCase{"no_gun", 0, 0, 0}, DrawnCase{"unknown_gun", 42, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
