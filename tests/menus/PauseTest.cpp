/*
 * Exercises the pause panel: the pointer it frees, the time it restores, its two pages, the
 * quality marks, and its ways out to the loading screen, a quit or a web address. PausedLevel
 * builds a stopped level with the panel bound to its objects, and PausedWithServices adds app
 * services that record what they open. Tests press operations by name; time, keys and active pages
 * are checked straight after, while scene loads and quality marks need a frame first. Several
 * tests take away a reference or a service to show that the rest still works.
 */
#include "MenuTestSupport.hpp"

#include "kit/InputMapper.hpp"
#include "menus/Menugraphicspause.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "player/FPSPlayer.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using menus_test::MenuWorld;
namespace keys = game::keys;

// A running level ("park") paused: time stopped, the panel shown with its two pages.
struct PausedLevel : MenuWorld {
    platform::RenderSystem* render = nullptr;
    game::Menugraphicspause* pause = nullptr;
    // The world owns these objects; the pointers let a test inspect one after clearing the panel's
    // handle to it.
    platform::GameObject* main = nullptr;
    platform::GameObject* noback = nullptr;
    std::array<platform::GameObject*, 3> checks{};

    PausedLevel() {
        render = &world.addSystem(std::make_unique<platform::RenderSystem>());
        EXPECT_TRUE(world.loadSceneNow("park"));
        pause = &make<game::Menugraphicspause>("Menugraphicspause", "PauseMenu");
        main = &world.createObject("PausePanel");
        noback = &world.createObject("LeavePanel");
        noback->setActive(false);
        pause->main = platform::Handle<platform::GameObject>(main);
        pause->noback = platform::Handle<platform::GameObject>(noback);
        for (std::size_t i = 0; i < checks.size(); ++i) {
            checks[i] = &world.createObject("Check" + std::to_string(i));
        }
        pause->check1 = platform::Handle<platform::GameObject>(checks[0]);
        pause->check2 = platform::Handle<platform::GameObject>(checks[1]);
        pause->check3 = platform::Handle<platform::GameObject>(checks[2]);
        // Time stops before the frame runs, so the panel's update has to work at a time scale of
        // 0.
        world.clock().setTimeScale(0.0f);
        frame();
    }
    // This name hides the base's three-argument press, hence the qualified call.
    void press(const char* operation) { MenuWorld::press(pause->gameObject(), "Menugraphicspause", operation); }
};

TEST(PausePanel, freesThePointerWhileShownAndGivesItBackOnlyToAPlayerStillReadingInput) {
    MenuWorld m;
    auto& input = m.world.addSystem(std::make_unique<platform::InputSystem>());
    platform::GameObject& player = m.world.createObject("Player");
    player.add<kit::InputMapper>();
    // A precondition: if capture were not wanted to begin with, the checks for false below would
    // prove nothing.
    ASSERT_TRUE(input.pointerCaptureWanted());
    auto& pause = m.make<game::Menugraphicspause>("Menugraphicspause", "PauseMenu");
    EXPECT_FALSE(input.pointerCaptureWanted()) << "shown";
    m.press(pause.gameObject(), "Menugraphicspause", "Continue");
    EXPECT_TRUE(input.pointerCaptureWanted()) << "hidden";
    // Activating the object frees the pointer again without a frame, so the release is tied to
    // being shown and not to a single start.
    pause.gameObject().setActive(true);
    EXPECT_FALSE(input.pointerCaptureWanted()) << "shown again";
    player.setActive(false);
    m.press(pause.gameObject(), "Menugraphicspause", "Continue");
    EXPECT_FALSE(input.pointerCaptureWanted()) << "no player reads input any more";
}

TEST(PausePanel, continueRestoresTimeAndHidesThePanelWithoutTouchingKeys) {
    PausedLevel p;
    p.set(keys::ExitMenu, 0);
    p.press("Continue");
    EXPECT_FLOAT_EQ(p.world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(p.pause->gameObject().activeSelf());
    p.frame();
    EXPECT_EQ(p.scene(), "park");
    EXPECT_EQ(p.key(keys::ExitMenu), 0);
}

TEST(PausePanel, continueEndsThePlayersPauseSoClosingItsMenuLaterDoesNotStopTime) {
    PausedLevel p;
    platform::GameObject& player = p.world.createObject("Player");
    auto& hub = player.add<game::FPSPlayer>();
    // The panel is given no handle to the player, so Continue has to find this component in the
    // world by itself.
    hub.paused = true;
    p.press("Continue");
    EXPECT_FALSE(hub.paused);
}

TEST(PausePanel, yesRestoresTimeClearsTheModesAndLeavesThroughTheLoadingScreen) {
    PausedLevel p;
    for (const std::string_view k :
         {keys::FreeMode, keys::NonStopMode, keys::SurvivalMode, keys::Vorna1, keys::Easy1, keys::Map, keys::Level}) {
        // All hold 1, so the keys that Yes clears stand apart from those it must leave.
        p.set(k, 1);
    }
    p.press("Sure");
    EXPECT_TRUE(p.noback->activeSelf());
    EXPECT_FALSE(p.main->activeSelf());
    p.press("Yes");
    EXPECT_FLOAT_EQ(p.world.clock().timeScale(), 1.0f);
    EXPECT_EQ(p.key(keys::ExitMenu), 1);
    EXPECT_EQ(p.key(keys::FreeMode), 0);
    EXPECT_EQ(p.key(keys::NonStopMode), 0);
    EXPECT_EQ(p.key(keys::SurvivalMode), 0);
    // The menu clears the survival overrides when it starts; the map and level stay.
    EXPECT_EQ(p.key(keys::Vorna1), 1);
    EXPECT_EQ(p.key(keys::Easy1), 1);
    EXPECT_EQ(p.key(keys::Map), 1);
    EXPECT_EQ(p.key(keys::Level), 1);
    p.frame();
    EXPECT_EQ(p.scene(), "Loading");
}

TEST(PausePanel, noGoesBackToTheMainPage) {
    PausedLevel p;
    p.press("Sure");
    p.press("No");
    EXPECT_FALSE(p.noback->activeSelf());
    EXPECT_TRUE(p.main->activeSelf());
    EXPECT_FLOAT_EQ(p.world.clock().timeScale(), 0.0f); // still paused
}

TEST(PausePanel, resetRestoresTimeAndReloadsTheSameSceneWithTheKeysAsTheyAre) {
    PausedLevel p;
    p.set(keys::Map, 0);
    p.set(keys::Level, 7);
    p.set(keys::SurvivalMode, 1);
    int loads = 0;
    // The scene is park before and after, so only a count can show the reload. The listener is
    // added after the first load, which is therefore not counted.
    p.world.scenes().addListener([&loads](const std::string& name) { loads += name == "park" ? 1 : 0; });
    p.press("Reset");
    EXPECT_FLOAT_EQ(p.world.clock().timeScale(), 1.0f);
    p.frame();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(p.scene(), "park");
    EXPECT_EQ(p.key(keys::Level), 7);
    EXPECT_EQ(p.key(keys::SurvivalMode), 1);
    EXPECT_EQ(p.key(keys::ExitMenu), 0);
}

TEST(PausePanel, qualityButtonsSetTheRenderersLevelAndTheMarksFollow) {
    PausedLevel p;
    const std::array<const char*, 3> buttons = {"Low", "Medium", "High"};
    for (int level = 0; level < 3; ++level) {
        p.press(buttons[static_cast<std::size_t>(level)]);
        EXPECT_EQ(p.render->qualityLevel(), level);
        // The renderer's level changes with the press, but the panel's own level and its marks are
        // checked after a frame: Medium gives level 1 and lights only the second mark.
        p.frame();
        EXPECT_EQ(p.pause->qualitylevel, level);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.checks[static_cast<std::size_t>(i)]->activeSelf(), i == level) << buttons[level];
        }
    }
}

// Each reference the panel's operations use, missing in turn: only what needs it is skipped.
TEST(PausePanel, aMissingPageSkipsOnlyItsOwnPart) {
    PausedLevel p;
    p.pause->noback = {};
    p.press("Sure");
    EXPECT_FALSE(p.main->activeSelf()) << "the main page still hides without a leave page";

    PausedLevel q;
    q.noback->setActive(true);
    q.main->setActive(false);
    q.pause->main = {};
    q.press("No");
    EXPECT_FALSE(q.noback->activeSelf()) << "the leave page still hides without a main page";
}

TEST(PausePanel, aMissingMarkSkipsOnlyThatMark) {
    PausedLevel p;
    p.pause->check2 = {};
    // Switched off by hand once the panel has lost its handle. Level 1 would light this mark, so
    // finding it still off shows that it was not touched.
    p.checks[1]->setActive(false);
    p.press("Medium");
    p.frame();
    EXPECT_EQ(p.pause->qualitylevel, 1);
    EXPECT_FALSE(p.checks[0]->activeSelf());
    EXPECT_FALSE(p.checks[1]->activeSelf()) << "no longer the panel's, left alone";
    EXPECT_FALSE(p.checks[2]->activeSelf());
    p.press("High");
    p.frame();
    EXPECT_TRUE(p.checks[2]->activeSelf());
}

// The choice goes into the app's settings even with nothing to apply it: High stores 2, where -1
// would mean no setting. The panel takes its level from the renderer, so without one it keeps the
// 1 set here and leaves the mark alone.
TEST(PausePanel, withoutARendererTheQualityIsStillKeptForTheNextRunAndTheMarksStay) {
    MenuWorld w;
    platform::AppServices& app = w.world.addSystem(std::make_unique<platform::AppServices>());
    auto& pause = w.make<game::Menugraphicspause>("Menugraphicspause");
    platform::GameObject& mark = w.world.createObject("Check");
    mark.setActive(false);
    pause.check3 = platform::Handle<platform::GameObject>(&mark);
    pause.qualitylevel = 1;
    w.press(pause.gameObject(), "Menugraphicspause", "High");
    w.frame();
    EXPECT_EQ(app.settingInt("/video/quality", -1), 2);
    EXPECT_EQ(pause.qualitylevel, 1) << "no renderer to read the level from";
    EXPECT_FALSE(mark.activeSelf());
}

TEST(PausePanel, withoutAppServicesQuitAndLinksDoNothingElse) {
    PausedLevel p;
    // With the services present, Exit asks to quit and the other three open an address. Without
    // them the operations must still exist, and leave the panel shown and time stopped.
    for (const char* operation : {"Exit", "Privacy", "Rate", "More"}) {
        p.press(operation);
        EXPECT_TRUE(p.pause->gameObject().activeSelf()) << operation;
        EXPECT_TRUE(p.main->activeSelf()) << operation;
        EXPECT_FLOAT_EQ(p.world.clock().timeScale(), 0.0f) << operation;
    }
    p.frame();
    EXPECT_EQ(p.scene(), "park");
}

// The app's services with the links of the settings, and the addresses they open.
struct PausedWithServices : PausedLevel {
    std::ostringstream events;
    platform::AppServices* app = nullptr;

    PausedWithServices() {
        platform::AppServicesConfig config;
        config.settings = nlohmann::json::parse(R"({"links": {"privacyPolicy": "https://escapade.example.org/privacy",
            "appStore": "https://store.example.org/apps/escapade",
            "developerStore": "https://store.example.org/developers/escapade"}})");
        // An opened address is written to this stream as a line of "url " and the address, which
        // is where the tests read it.
        config.events = &events;
        // Added after the base has built the panel and run its frame, so the buttons have to find
        // the services when pressed.
        app = &world.addSystem(std::make_unique<platform::AppServices>(std::move(config)));
    }
};

TEST(PausePanel, quitGameEndsTheRunAndOpensNothing) {
    PausedWithServices p;
    EXPECT_FALSE(p.app->quitRequested());
    p.press("Exit");
    EXPECT_TRUE(p.app->quitRequested());
    EXPECT_EQ(p.events.str(), "");
}

struct LinkCase {
    const char* operation;
    const char* address;
};

class PauseLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PauseLinks, eachButtonOpensItsOwnAddressOnceAndTheGameGoesOn) {
    PausedWithServices p;
    p.press(GetParam().operation);
    // Comparing the whole text catches a second opening as well as a wrong address.
    EXPECT_EQ(p.events.str(), std::string("url ") + GetParam().address + "\n");
    EXPECT_FALSE(p.app->quitRequested());
    EXPECT_TRUE(p.pause->gameObject().activeSelf());
}

// The operation doubles as the test's name, which gtest needs to be unique within the suite and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, PauseLinks,
                         ::testing::Values(LinkCase{"Privacy", "https://escapade.example.org/privacy"},
                                           LinkCase{"Rate", "https://store.example.org/apps/escapade"},
                                           LinkCase{"More", "https://store.example.org/developers/escapade"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.operation; });

} // namespace
