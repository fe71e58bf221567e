/*
 * Drives ad code in a world whose scenes are parsed from a map of JSON texts and whose ad service
 * is given a string stream for its events. A test picks the ad mode by name in the constructor,
 * calls enter() to load a scene and run its first frame, then acts and compares eventLines() and
 * logged with what it expects. Both buffers fill up until clear() empties them, so a check sees
 * what happened since the last clear.
 */
#pragma once
// A headless world with the advertising services, the app services and the ad components, whose
// scenes are JSON texts given by the test. Events and log messages are collected line by line.

#include "ads/AdPlacements.hpp"
#include "ads/AdTypes.hpp"
#include "ads/BannerToppp.hpp"
#include "ads/InterstitialAds.hpp"
#include "platform/ads/AdServices.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace game::ads_test {

constexpr float kDt = 1.0f / 60.0f;

/// Stands in for the screens that run the level video (Final, Menugraphicspause): forwards to the
/// placements as they do.
class LevelScreen : public platform::Behaviour {
public:
    // Filled from the "#ads" reference in kLevelScene, which names the other object by its id.
    platform::Handle<platform::GameObject> interstitialAds;
    void ShowRewardedAd() { showLevelVideo(world(), interstitialAds); }
    static void reflect(platform::TypeBuilder<LevelScreen>& t) {
        t.field("interstitialAds", &LevelScreen::interstitialAds);
        t.operation("ShowRewardedAd", &LevelScreen::ShowRewardedAd);
    }
};

// Built on the first call and kept until the process ends, so the address put in each world's
// config outlives the world.
inline const platform::TypeRegistry& adTypes() {
    static const platform::TypeRegistry registry = [] {
        platform::TypeRegistry r;
        registerAdTypes(r);
        platform::registerType<LevelScreen>(r, "LevelScreen");
        return r;
    }();
    return registry;
}

/// A level scene: the InterstitialAds object and a screen that points at it.
inline constexpr const char* kLevelScene = R"({"objects": [
    {"id": "ads", "name": "Ads", "components": [{"type": "InterstitialAds"}]},
    {"id": "panel", "name": "Panel", "components": [{"type": "LevelScreen", "interstitialAds": "#ads"}]}
]})";
inline constexpr const char* kEmptyScene = R"({"objects": []})";

struct AdsWorld {
    // Members are destroyed in reverse order: the world goes before the log subscription, and both
    // go before the two buffers they write to. Keep the buffers first.
    std::ostringstream events;
    std::vector<std::string> logged;
    platform::log::Subscription logs{[this](platform::log::Level level, std::string_view text) {
        logged.push_back(std::string(platform::log::levelName(level)) + " " + std::string(text));
    }};
    platform::World world{platform::WorldConfig{.seed = 1, .types = &adTypes(), .store = nullptr}};
    platform::AppServices& app = world.addSystem(std::make_unique<platform::AppServices>());
    platform::AdServices& ads;
    platform::ContentLibrary library{".", adTypes()};
    std::map<std::string, std::string> scenes{{"Level", kLevelScene}, {"Empty", kEmptyScene}};

    explicit AdsWorld(std::string_view mode)
        : ads(world.addSystem(std::make_unique<platform::AdServices>([&] {
              platform::AdConfig c;
              c.mode = platform::parseAdMode(mode).value();
              c.events = &events;
              return c;
          }()))) {
        // A and B are known names without a text. A test that loads one must first put its JSON in
        // scenes, because at() throws std::out_of_range for a missing key.
        world.scenes().setExtraScenes({"Level", "Empty", "A", "B"});
        world.scenes().setLoader([this](platform::World& w, const std::string& name,
                                        std::vector<platform::GameObject*>& roots, std::string& error) {
            platform::ContentError e;
            if (!library.loadScene(w, nlohmann::json::parse(scenes.at(name)), name, roots, e)) {
                error = e.text();
                return false;
            }
            return true;
        });
    }

    /// Loads a scene and steps one frame (starts run), then forgets what it printed and logged.
    void enter(const std::string& scene) {
        EXPECT_TRUE(world.loadSceneNow(scene));
        step();
        clear();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }
    void clear() {
        events.str("");
        logged.clear();
    }
    std::vector<std::string> eventLines() const {
        std::vector<std::string> out;
        // Splits a copy, so the buffer stays as it is. "a\nb\n" gives two lines with no empty one
        // at the end, and an empty buffer gives none.
        std::istringstream in(events.str());
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    platform::Handle<platform::GameObject> object(std::string_view name) const {
        return platform::Handle<platform::GameObject>(world.find(name));
    }
    std::int32_t key(std::string_view k) { return world.store().getInt(k); }
};

// Whole entries as logged holds them: the level name, a space, then the message.
inline const std::string kFinishedLog = "info The ad was successfully shown.";
inline const std::string kSkippedLog = "info The ad was skipped before reaching the end.";
inline const std::string kFailedLog = "error The ad failed to be shown.";

} // namespace game::ads_test
