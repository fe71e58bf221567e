/*
 * Shared helpers behind the menu screens: picking the run the shop starts, checking stored map
 * numbers, and small wrappers for scene loads, visibility, web links and number texts. Progress
 * keys are read here but not written; shopStart returns its choice and the caller stores it. A
 * missing app service or object makes the helper concerned do nothing.
 */
#include "menus/MenuFlow.hpp"

#include "platform/app/AppServices.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace game {

std::optional<int> validMap(std::int32_t map) {
    if (map < 0 || map >= kMapCount) {
        return std::nullopt;
    }
    return static_cast<int>(map);
}

LevelStart shopStart(const platform::KeyStore& store) {
    LevelStart start;
    start.map = validMap(readKey(store, keys::Map)).value_or(0);
    start.nonStop = flagOn(store, keys::NonStopMode);
    start.survival = flagOn(store, keys::SurvivalMode);
    const std::int32_t stored = readKey(store, keys::Level);
    if (start.nonStop || start.survival) {
        // These modes are not tied to a map's ten days, so the stored number is just raised to at
        // least 1 and freeMode stays false.
        start.level = std::max(stored, std::int32_t{1});
        return start;
    }
    // Day 1 of the park is open from the first run on.
    const std::int32_t unlocked = std::max(readKey(store, keys::LevelUnlock), std::int32_t{1});
    // Map m holds days 10m+1 to 10m+10. With 25 days unlocked, map 2 is open up to min(25, 30) =
    // 25; map 3 also gives 25, below its first day 31, so the run falls back to map 0.
    auto highestOpen = [unlocked](int map) { return std::min(unlocked, static_cast<std::int32_t>(10 * map + 10)); };
    if (highestOpen(start.map) < 10 * start.map + 1) {
        start.map = 0;
    }
    const std::int32_t first = 10 * start.map + 1;
    const std::int32_t last = highestOpen(start.map);
    // The range holds at least one day, because unlocked is at least 1 and map 0 begins at day 1.
    start.level = stored >= first && stored <= last ? stored : last;
    start.freeMode = start.level % 10 == 0;
    return start;
}

std::optional<int> levelSelectMap(std::string_view scene) {
    const auto it = std::find(kLevelSelectScenes.begin(), kLevelSelectScenes.end(), scene);
    if (it == kLevelSelectScenes.end()) {
        return std::nullopt;
    }
    // The position in the array is the map number, as the array is filled in map order.
    return static_cast<int>(it - kLevelSelectScenes.begin());
}

void loadScene(platform::World& world, std::string_view scene) {
    world.scenes().loadScene(std::string(scene));
}

void setShown(const platform::Handle<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get(); o != nullptr && o->activeSelf() != shown) {
        o->setActive(shown);
    }
}

platform::AppServices* appServices(platform::World& world) {
    return world.system<platform::AppServices>();
}

void openLinkSetting(platform::World& world, std::string_view setting) {
    platform::AppServices* app = appServices(world);
    if (app == nullptr) {
        return;
    }
    const std::string url = app->settingString(setting);
    if (url.empty()) {
        platform::log::warning("settings: no address under \"{}\" (content/settings.json)", setting);
        return;
    }
    app->openUrl(url);
}

void NumberReadout::show(const platform::Handle<platform::GameObject>& target, std::string_view prefix,
                         std::int32_t value) {
    platform::GameObject* o = target.get();
    // mShown starts empty, so even a first 0 is written. The prefix is not compared: a new prefix
    // with the same number and target leaves the old text.
    if (o == nullptr || (mShown == value && mTarget.get() == o)) {
        return;
    }
    platform::setText(*o, fmt::format("{}{}", prefix, value));
    mShown = value;
    mTarget = target;
}

} // namespace game
