/*
 * Checks how stored JSON settings turn into engine state, both through the settings page and
 * through the start-up step. The page tests build a world with audio, application services and the
 * page, press operations by name, and compare the stored JSON with what the audio system, the
 * window hook, the renderer or the page's static readers report. The start-up tests build no page:
 * they add the systems with their settings, call applyStartupSettings once and read the systems
 * back. Numbers out of range and strings in place of numbers must still end in a usable value.
 */
#include "MenuTestSupport.hpp"

#include "menus/GameSettings.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/RenderSystem.hpp"

#include <gtest/gtest.h>

namespace {

using menus_test::MenuWorld;

// The systems and the page are created inside the world; the pointers here only borrow them, so
// they must not be used once the world is gone.
struct SettingsWorld : MenuWorld {
    platform::AudioSystem* audio = nullptr;
    platform::AppServices* app = nullptr;
    game::GameSettings* page = nullptr;
    bool fullscreen = false;

    explicit SettingsWorld(const char* settings) {
        audio = &world.addSystem(std::make_unique<platform::AudioSystem>(platform::makeNullAudioDevice(),
                                                                         platform::AudioSystemConfig{false}));
        platform::AppServicesConfig config;
        config.settings = nlohmann::json::parse(settings);
        app = &world.addSystem(std::make_unique<platform::AppServices>(std::move(config)));
        // The hook captures this and writes the member fullscreen, so a SettingsWorld has to stay
        // at the address where it was built.
        app->setFullscreenHook([this](bool on) { fullscreen = on; });
        page = &make<game::GameSettings>("GameSettings", "SettingsPage");
        frame();
    }
    void press(const char* operation) { MenuWorld::press(page->gameObject(), "GameSettings", operation); }
};

TEST(SettingsPage, volumeStepsApplyAtOnceAndStopAtTheirEnds) {
    SettingsWorld s(R"({"audio": {"master": 0.25}})");
    // One press takes 0.25 to 0.2, a fall of 0.05, yet the 15 presses below must climb from 0 to
    // 1, which 0.05 apiece (0.75) could not do. A value between two steps therefore goes to the
    // next step, not down by a full one.
    s.press("MasterDown");
    EXPECT_FLOAT_EQ(s.audio->volume(), 0.2f);
    // The double comparison is strict on purpose: 0.2f widened to double differs from 0.2 by far
    // more than it tolerates, so the stored number must not have passed through a float.
    EXPECT_DOUBLE_EQ(s.app->settings()["audio"]["master"].get<double>(), 0.2);
    for (int i = 0; i < 5; ++i) {
        s.press("MasterDown");
    }
    EXPECT_FLOAT_EQ(s.audio->volume(), 0.0f);
    for (int i = 0; i < 15; ++i) {
        s.press("MasterUp");
    }
    EXPECT_FLOAT_EQ(s.audio->volume(), 1.0f);
    EXPECT_DOUBLE_EQ(s.app->settings()["audio"]["master"].get<double>(), 1.0);
}

TEST(SettingsPage, outOfRangeValuesInTheFileAreUsedClamped) {
    SettingsWorld s(R"({"video": {"fieldOfView": 400}, "controls": {"mouseSensitivity": "fast"}})");
    EXPECT_FLOAT_EQ(game::GameSettings::value(s.world, game::GameSettings::kFieldOfView), 100.0f);
    EXPECT_FLOAT_EQ(game::GameSettings::value(s.world, game::GameSettings::kSensitivity), 1.0f);
    // The step starts from the clamped 100 and lands on 95; a step taken from the raw 400 would
    // still be far above the range.
    s.press("FieldOfViewDown");
    EXPECT_DOUBLE_EQ(s.app->settings()["video"]["fieldOfView"].get<double>(), 95.0);
}

TEST(SettingsPage, togglesFlipAndFullscreenReachesTheWindow) {
    SettingsWorld s(R"({})");
    s.press("ToggleInvertY");
    // The fallback is the opposite of the expected answer here and after the second press, so a
    // key that was not stored fails the check. The settings start empty, so the first press also
    // shows that a missing flag counts as off.
    EXPECT_TRUE(s.app->settingBool("/controls/invertY", false));
    s.press("ToggleInvertY");
    EXPECT_FALSE(s.app->settingBool("/controls/invertY", true));
    s.press("ToggleFullscreen");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.app->settingBool("/video/fullscreen", false));
}

TEST(SettingsPage, renderScaleStepsInQuartersFromAutomaticAndReachesTheRenderer) {
    struct Case {
        const char* video; // the stored video section
        const char* operation;
        double stored; // what the page stores and the renderer gets (0: automatic)
    };
    const Case cases[] = {
        {R"({})", "RenderScaleUp", 0.25},  // automatic is below the smallest scale
        {R"({})", "RenderScaleDown", 0.0}, // and stays automatic
        {R"({"renderScale": 0.25})", "RenderScaleDown", 0.0},
        {R"({"renderScale": 0.75})", "RenderScaleUp", 1.0},
        {R"({"renderScale": 1})", "RenderScaleUp", 1.0}, // stops at full size
        {R"({"renderScale": 0.75})", "RenderScaleDown", 0.5},
        {R"({"renderScale": 0.6})", "RenderScaleUp", 0.75}, // from between two steps, the next one
        {R"({"renderScale": 0.6})", "RenderScaleDown", 0.5},
        {R"({"renderScale": 4})", "RenderScaleDown", 0.75},    // used clamped to full size
        {R"({"renderScale": 0.1})", "RenderScaleUp", 0.5},     // used as the smallest scale
        {R"({"renderScale": "half"})", "RenderScaleUp", 0.25}, // not a number: automatic
    };
    for (const Case& c : cases) {
        SettingsWorld s((std::string(R"({"video": )") + c.video + "}").c_str());
        // The renderer joins after the page has been built and has run its first frame, so a scale
        // other than the default found in it below comes from the press.
        auto& render = s.world.addSystem(std::make_unique<platform::RenderSystem>());
        s.press(c.operation);
        // The key must exist as a number even where the press changes nothing, as with down from
        // automatic: 0 is written out, not left missing.
        EXPECT_DOUBLE_EQ(s.app->settings()["video"]["renderScale"].get<double>(), c.stored)
            << c.video << " " << c.operation;
        EXPECT_FLOAT_EQ(render.renderScale(), static_cast<float>(c.stored)) << c.video << " " << c.operation;
        EXPECT_FLOAT_EQ(game::GameSettings::renderScale(s.world), static_cast<float>(c.stored)) << c.video;
    }
}

TEST(StartupSettings, putTheStoredVolumeAndQualityIntoTheEngine) {
    MenuWorld w;
    auto& audio = w.world.addSystem(
        std::make_unique<platform::AudioSystem>(platform::makeNullAudioDevice(), platform::AudioSystemConfig{false}));
    auto& render = w.world.addSystem(std::make_unique<platform::RenderSystem>());
    platform::AppServicesConfig config;
    config.settings = nlohmann::json::parse(R"({"audio": {"master": 0.4}, "video": {"quality": 7}})");
    w.world.addSystem(std::make_unique<platform::AppServices>(std::move(config)));
    // The systems must be in the world before this call, since it reads the settings from one and
    // writes to the others; nothing below runs a frame.
    game::applyStartupSettings(w.world);
    EXPECT_FLOAT_EQ(audio.volume(), 0.4f);
    EXPECT_EQ(render.qualityLevel(), 2);         // a level out of range is the nearest one
    EXPECT_FLOAT_EQ(render.renderScale(), 0.0f); // none stored: automatic
}

TEST(StartupSettings, putTheStoredRenderScaleIntoTheEngine) {
    struct Case {
        const char* video;
        float scale;
    };
    // Clamping applies to real scales alone: 0.1 is raised to 0.25 and 4 lowered to 1, but 0 stays
    // 0 because it means automatic and is not a scale that is too small.
    for (const Case& c : {Case{R"({"renderScale": 0.75})", 0.75f}, Case{R"({"renderScale": 0})", 0.0f},
                          Case{R"({"renderScale": 4})", 1.0f}, Case{R"({"renderScale": 0.1})", 0.25f},
                          Case{R"({"renderScale": "half"})", 0.0f}, Case{R"({})", 0.0f}}) {
        MenuWorld w;
        auto& render = w.world.addSystem(std::make_unique<platform::RenderSystem>());
        platform::AppServicesConfig config;
        // A braced list holding one pair that begins with a string becomes a JSON object, so this
        // gives {"video": {...}} and not an array.
        config.settings = nlohmann::json{{"video", nlohmann::json::parse(c.video)}};
        w.world.addSystem(std::make_unique<platform::AppServices>(std::move(config)));
        game::applyStartupSettings(w.world);
        EXPECT_FLOAT_EQ(render.renderScale(), c.scale) << c.video;
    }
}

} // namespace
