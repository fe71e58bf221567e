/*
 * Checks the menu screens against the stored keys they read and write, from the reset at start-up
 * to the text that names the next level. Tests store keys in a fresh MenuWorld, make a screen, and
 * then run a frame so that it acts by itself or press one of its operations by name. Results are
 * read from the store, from the active flags of objects bound to the screen's handles, or from the
 * scene name. The tables set ordinary values beside stale, negative and extreme ones, since a key
 * can hold any 32-bit integer.
 */
#include "MenuTestSupport.hpp"

#include "menus/Levels.hpp"
#include "menus/Maps.hpp"
#include "menus/Menu.hpp"
#include "menus/MenuWeapons2.hpp"
#include "menus/NextLevelText.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <ostream>
#include <string>

namespace {

using menus_test::MenuWorld;
namespace keys = game::keys;

platform::Handle<platform::GameObject> handleOf(platform::GameObject& o) {
    return platform::Handle<platform::GameObject>(&o);
}

TEST(MenuStart, clearsThePerRunKeysAndOnTheFirstRunOpensLevelOneWithZombiesOff) {
    MenuWorld w;
    // Seven is neither 0 nor the 1 of an option that is on, so a 0 read afterwards shows that the
    // menu's start reset the key.
    for (const std::string_view k : {keys::EndLevel, keys::FreeMode, keys::NonStopMode, keys::SurvivalMode,
                                     keys::Vornanumber, keys::Easy1, keys::Robot1, keys::Vorna1, keys::Easy}) {
        w.set(k, 7);
    }
    w.make<game::Menu>("Menu");
    w.frame();
    for (const std::string_view k : {keys::EndLevel, keys::FreeMode, keys::NonStopMode, keys::SurvivalMode,
                                     keys::Vornanumber, keys::Easy1, keys::Robot1, keys::Vorna1, keys::Easy}) {
        EXPECT_EQ(w.key(k), 0) << k;
    }
    // FirstRun was never stored, which counts as the first run: the menu opens level 1 and sets
    // the flag, so that later starts leave progress alone.
    EXPECT_EQ(w.key(keys::LevelUnlock), 1);
    EXPECT_EQ(w.key(keys::FirstRun), 1);
}

TEST(MenuStart, afterTheFirstRunKeepsProgressAndOptions) {
    MenuWorld w;
    w.set(keys::FirstRun, 1);
    w.set(keys::LevelUnlock, 33);
    w.set(keys::Easy, 1);
    w.make<game::Menu>("Menu");
    w.frame();
    EXPECT_EQ(w.key(keys::LevelUnlock), 33);
    // Easy is among the keys reset in the test above, yet it stays here: its reset belongs to the
    // first run.
    EXPECT_EQ(w.key(keys::Easy), 1);
}

// The rate prompt's counter: what a menu start does with "touchses" and "touch".
struct RateCase {
    std::int32_t touchses;
    std::int32_t touch;
    bool withPrompt;
    std::int32_t after;
    bool shown;
};

std::ostream& operator<<(std::ostream& out, const RateCase& c) {
    return out << "touchses " << c.touchses << ", touch " << c.touch << (c.withPrompt ? "" : ", no prompt");
}

class RatePrompt : public testing::TestWithParam<RateCase> {};

// The counter goes from 0 to 25 in 25 starts, and the 26th shows the prompt and stores 1, not 0. A
// repeat therefore comes one start sooner: 24 starts take 1 back to 25 and the next shows the
// prompt.
TEST_P(RatePrompt, countsMenuStartsAndShowsThePromptOnTheTwentySixth) {
    const RateCase& c = GetParam();
    MenuWorld w;
    w.set(keys::FirstRun, 1);
    w.set(keys::Touchses, c.touchses);
    w.set(keys::Touch, c.touch);
    platform::GameObject& prompt = w.world.createObject("RatePrompt");
    prompt.setActive(false);
    auto& menu = w.make<game::Menu>("Menu");
    if (c.withPrompt) {
        menu.rateobj = handleOf(prompt);
    }
    w.frame();
    EXPECT_EQ(w.key(keys::Touchses), c.after);
    EXPECT_EQ(prompt.activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Starts, RatePrompt,
                         testing::Values(RateCase{0, 0, true, 1, false}, RateCase{24, 0, true, 25, false},
                                         RateCase{25, 0, true, 1, true},
                                         // Without a prompt object only the prompt is skipped.
                                         RateCase{25, 0, false, 1, false},
                                         // Out of range: above 25 nothing counts; below 0 counts up.
                                         RateCase{26, 0, true, 26, false}, RateCase{INT_MAX, 0, true, INT_MAX, false},
                                         RateCase{-3, 0, true, -2, false},
                                         // Rated (or any value but 0): never again.
                                         RateCase{25, 1, true, 25, false}, RateCase{3, -1, true, 3, false}));

TEST(RatePrompt, theRateButtonStoresTouchAndHidesThePromptLaterOnlyHidesIt) {
    MenuWorld w;
    w.set(keys::FirstRun, 1);
    platform::GameObject& prompt = w.world.createObject("RatePrompt");
    auto& menu = w.make<game::Menu>("Menu");
    menu.rateobj = handleOf(prompt);
    w.frame();
    w.press(menu.gameObject(), "Menu", "anorate");
    EXPECT_FALSE(prompt.activeSelf());
    EXPECT_EQ(w.key(keys::Touch), 0);
    prompt.setActive(true);
    w.press(menu.gameObject(), "Menu", "aRatetouch");
    EXPECT_FALSE(prompt.activeSelf());
    EXPECT_EQ(w.key(keys::Touch), 1);
}

TEST(MenuOptions, aKeyHoldingOneBecomesZeroAndAnyOtherValueOne) {
    MenuWorld w;
    auto& menu = w.make<game::Menu>("Menu");
    const std::array<std::pair<const char*, std::string_view>, 3> toggles = {
        {{"EasyMode", keys::Easy}, {"aRobotMode", keys::Robot}, {"aVornaMode", keys::Vorna}}};
    for (const auto& [operation, key] : toggles) {
        for (const std::int32_t before : {0, 1, 2, -1, INT_MAX}) {
            // Written before every press, so the starting values do not build on each other: 2
            // must go to 1, not to 0 or 3.
            w.set(key, before);
            w.press(menu.gameObject(), "Menu", operation);
            EXPECT_EQ(w.key(key), before == 1 ? 0 : 1) << operation << " from " << before;
        }
    }
}

// Operation names pad the number to two digits, Level07 but Level10. Levels come ten to a map and
// the tenth is its free mode: level 30 stores FreeMode 1, while after level 31 it is 0.
TEST(MenuLevels, everyLevelButtonStoresItsLevelAndTheTenthsFreeMode) {
    MenuWorld w;
    auto& menu = w.make<game::Menu>("Menu");
    for (int level = 1; level <= 60; ++level) {
        w.set(keys::FreeMode, 0);
        w.set(keys::Map, 4);
        const std::string op = (level < 10 ? "Level0" : "Level") + std::to_string(level);
        w.press(menu.gameObject(), "Menu", op);
        EXPECT_EQ(w.key(keys::Level), level) << op;
        EXPECT_EQ(w.key(keys::FreeMode), level % 10 == 0 ? 1 : 0) << op;
        EXPECT_EQ(w.key(keys::Map), 4) << op; // the map stays the one chosen before
    }
}

// Bad luck hardly matters here: if the six maps are equally likely, a given one is missed in all
// 200 presses with probability (5/6)^200, about 1.5e-16.
TEST(MenuModes, nonStopAndSurvivalPickEveryMapOverManyPresses) {
    MenuWorld w;
    auto& menu = w.make<game::Menu>("Menu");
    std::array<int, 6> seen{};
    for (int i = 0; i < 200; ++i) {
        w.press(menu.gameObject(), "Menu", i % 2 == 0 ? "NonStop" : "aSurvivalMode");
        const std::int32_t map = w.key(keys::Map);
        // ASSERT and not EXPECT, because the map is used as an index into six counters next and a
        // value out of range must end the test first.
        ASSERT_GE(map, 0);
        ASSERT_LE(map, 5);
        ++seen[static_cast<std::size_t>(map)];
    }
    for (int m = 0; m < 6; ++m) {
        EXPECT_GT(seen[static_cast<std::size_t>(m)], 0) << "map " << m;
    }
}

// Level-select covers: which of the ten are hidden for a stored map and unlock counter.
struct CoverCase {
    std::int32_t map;
    std::int32_t unlocked;
    // The count is unlocked minus ten times the map, held between 0 and 10: map 2 with 24 gives 4,
    // map 5 with 61 gives 11 and so all 10.
    int hidden; // covers 0 .. hidden-1 go
};

std::ostream& operator<<(std::ostream& out, const CoverCase& c) {
    return out << "map " << c.map << ", LevelUnlock " << c.unlocked;
}

class LevelCovers : public testing::TestWithParam<CoverCase> {};

TEST_P(LevelCovers, hideTheCoversOfTheOpenLevels) {
    const CoverCase& c = GetParam();
    MenuWorld w;
    auto& levels = w.make<game::Levels>("Levels");
    std::array<platform::GameObject*, 10> covers{};
    platform::Handle<platform::GameObject>* fields[] = {
        &levels.Button00, &levels.Button01, &levels.Button02, &levels.Button03, &levels.Button04,
        &levels.Button05, &levels.Button06, &levels.Button07, &levels.Button08, &levels.Button09};
    for (int k = 0; k < 10; ++k) {
        covers[static_cast<std::size_t>(k)] = &w.world.createObject("Cover" + std::to_string(k));
        *fields[k] = handleOf(*covers[static_cast<std::size_t>(k)]);
    }
    w.set(keys::Map, c.map);
    w.set(keys::LevelUnlock, c.unlocked);
    w.frame();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(covers[static_cast<std::size_t>(k)]->activeSelf(), k >= c.hidden) << "cover " << k;
    }
    // Covers are never shown again.
    w.set(keys::LevelUnlock, 0);
    // The counter now says that nothing is open, yet covers hidden by the first frame must stay
    // hidden.
    w.frame();
    for (int k = 0; k < c.hidden; ++k) {
        EXPECT_FALSE(covers[static_cast<std::size_t>(k)]->activeSelf()) << "cover " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelCovers,
                         testing::Values(CoverCase{0, 1, 1}, CoverCase{0, 0, 0}, CoverCase{2, 24, 4},
                                         CoverCase{2, 20, 0}, CoverCase{2, 21, 1}, CoverCase{5, 61, 10},
                                         CoverCase{5, 60, 10}, CoverCase{5, 59, 9}, CoverCase{3, 61, 10},
                                         // A map outside 0 to 5 hides nothing.
                                         CoverCase{7, 61, 0}, CoverCase{-1, 61, 0}, CoverCase{0, INT_MIN, 0}));

TEST(MapChoice, opensNonStopAtSixtyClampsTheCounterAndShowsTheOptionMarks) {
    MenuWorld w;
    auto& maps = w.make<game::Maps>("Maps");
    platform::GameObject& cover = w.world.createObject("NonStopLock");
    std::array<platform::GameObject*, 6> marks{};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        marks[i] = &w.world.createObject("Mark" + std::to_string(i));
    }
    maps.UnlockNonstopmode = handleOf(cover);
    // Marks come in pairs, one pair to an option: the first shows when the key is 1, the second
    // otherwise. Robot holds 2 and Vorna was never stored, so both show their second mark.
    maps.Easycheck = handleOf(*marks[0]);
    maps.Easycheck2 = handleOf(*marks[1]);
    maps.Easyrobotcheck = handleOf(*marks[2]);
    maps.Easyrobotcheck2 = handleOf(*marks[3]);
    maps.Easyvornacheck = handleOf(*marks[4]);
    maps.Easyvornacheck2 = handleOf(*marks[5]);
    w.set(keys::LevelUnlock, 59);
    w.set(keys::Easy, 1);
    w.set(keys::Robot, 2); // only 1 is on
    w.frame();
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_EQ(w.key(keys::LevelUnlock), 59);
    EXPECT_TRUE(marks[0]->activeSelf());
    EXPECT_FALSE(marks[1]->activeSelf());
    EXPECT_FALSE(marks[2]->activeSelf());
    EXPECT_TRUE(marks[3]->activeSelf());
    EXPECT_FALSE(marks[4]->activeSelf());
    EXPECT_TRUE(marks[5]->activeSelf());
    // The same screen object picks up changed keys on a later frame. The lock goes at 60, one
    // short of the counter's ceiling of 61, to which the 70 below is cut down.
    w.set(keys::LevelUnlock, 60);
    w.frame();
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_EQ(w.key(keys::LevelUnlock), 60);
    w.set(keys::LevelUnlock, 70);
    w.set(keys::Easy, 0);
    w.frame();
    EXPECT_EQ(w.key(keys::LevelUnlock), 61);
    EXPECT_FALSE(marks[0]->activeSelf());
    EXPECT_TRUE(marks[1]->activeSelf());
}

TEST(MenuMirror, copiesTheKeysEachFrame) {
    MenuWorld w;
    auto& menu = w.make<game::Menu>("Menu");
    // The screen exists before these keys are set, so the values must come from the frame.
    // Negative gold is copied as it is, and Vornainitwave lands in the field Vornainit.
    w.set(keys::FirstRun, 1);
    w.set(keys::Map, 3);
    w.set(keys::Gold, -20);
    w.set(keys::Vornainitwave, 5);
    w.frame();
    EXPECT_EQ(menu.Map, 3);
    EXPECT_EQ(menu.Gold, -20);
    EXPECT_EQ(menu.Vornainit, 5);
}

struct NextCase {
    const char* name;
    // Story levels are numbered through all maps, ten to a map: level 12 is day 2 of map 1, since
    // 12 - 10 = 2. In non-stop and survival the number is used as it stands, so level 2 on map 4
    // reads as wave 2.
    std::int32_t map, level, unlocked, freeMode, nonStop, survival, exitMenu;
    const char* text;
    /// What the page's choice stores, then: "Map", "Level", "FREEMODE".
    std::int32_t startMap, startLevel, startFree;
};

class NextLevel : public testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, namesTheLevelTheShopStartsAndTheChoiceStartsExactlyThat) {
    const NextCase& c = GetParam();
    MenuWorld w;
    w.set(keys::Map, c.map);
    w.set(keys::Level, c.level);
    w.set(keys::LevelUnlock, c.unlocked);
    w.set(keys::FreeMode, c.freeMode);
    w.set(keys::NonStopMode, c.nonStop);
    w.set(keys::SurvivalMode, c.survival);
    w.set(keys::ExitMenu, c.exitMenu);
    // Read before the press, because the press may rewrite Map, Level and FREEMODE, and the text
    // has to foretell the start from the keys as they were found.
    EXPECT_EQ(game::nextLevelText(*w.store), c.text);
    auto& page = w.make<game::MenuWeapons2>("MenuWeapons2");
    w.press(page.gameObject(), "MenuWeapons2", "Knife");
    EXPECT_EQ(w.key(keys::Weapon2), 1);
    EXPECT_EQ(w.key(keys::Map), c.startMap);
    EXPECT_EQ(w.key(keys::Level), c.startLevel);
    EXPECT_EQ(w.key(keys::FreeMode), c.startFree);
    // The loading screen takes an ExitMenu of 1 as the way back to the menu, so a flag left from
    // an earlier exit must be cleared for the level to open.
    EXPECT_EQ(w.key(keys::ExitMenu), 0);
    w.frame();
    EXPECT_EQ(w.scene(), "Loading");
}

// A story level that is locked or belongs to another map gives way to the highest open level of
// the chosen map: map 2 with level 25 and 23 unlocked starts 23, and map 0 with level 25 and 30
// unlocked starts 10, its free mode. If the map does not exist or has nothing open, map 0 takes
// its place, so map 4 with 5 unlocked starts level 5. FREEMODE follows the level started, which is
// why a stale 1 is dropped at level 23.
INSTANTIATE_TEST_SUITE_P(
    Keys, NextLevel,
    testing::Values(NextCase{"storyDay", 0, 3, 5, 0, 0, 0, 0, "NEXT: DAY 3 PARK", 0, 3, 0},
                    NextCase{"dayOfItsMap", 1, 12, 15, 0, 0, 0, 0, "NEXT: DAY 2 GRANDPA", 1, 12, 0},
                    NextCase{"freeDay", 5, 60, 60, 1, 0, 0, 0, "NEXT: FREE MODE MANSION", 5, 60, 1},
                    NextCase{"nonStop", 3, 1, 1, 0, 1, 0, 0, "NEXT: NON-STOP DAY 1 SUPERMARKET", 3, 1, 0},
                    NextCase{"survival", 4, 2, 1, 0, 0, 1, 0, "NEXT: SURVIVAL WAVE 2 CLUB", 4, 2, 0},
                    // Stale keys: each starts a real, open level and says which.
                    NextCase{"freshInstall", 0, 0, 0, 0, 0, 0, 0, "NEXT: DAY 1 PARK", 0, 1, 0},
                    NextCase{"afterLeavingALevel", 1, 12, 15, 0, 0, 0, 1, "NEXT: DAY 2 GRANDPA", 1, 12, 0},
                    NextCase{"dayOfAnotherMap", 0, 25, 30, 0, 0, 0, 0, "NEXT: FREE MODE PARK", 0, 10, 1},
                    NextCase{"freeDayInStoryMode", 0, 10, 12, 0, 0, 0, 0, "NEXT: FREE MODE PARK", 0, 10, 1},
                    NextCase{"lockedDay", 2, 25, 23, 0, 0, 0, 0, "NEXT: DAY 3 GRANDMA", 2, 23, 0},
                    NextCase{"staleFreeMode", 2, 23, 23, 1, 0, 0, 0, "NEXT: DAY 3 GRANDMA", 2, 23, 0},
                    NextCase{"mapWithNothingOpen", 4, 41, 5, 0, 0, 0, 0, "NEXT: DAY 5 PARK", 0, 5, 0},
                    NextCase{"noSuchMap", 9, 12, 15, 0, 0, 0, 0, "NEXT: FREE MODE PARK", 0, 10, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
