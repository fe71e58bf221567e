#pragma once
// What the menu screens share: the names of the scenes they move between, the map each
// level-select screen belongs to, and small helpers for covers, marks and read-outs.

#include "escapade/GameData.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class AppServices;
class KeyStore;
class World;
} // namespace platform

namespace game {

inline constexpr std::string_view kMainScene = "Main";
inline constexpr std::string_view kMenuScene = "Menu";
inline constexpr std::string_view kLoadingScene = "Loading";
inline constexpr std::string_view kWeaponsScene = "Weapons";
inline constexpr std::string_view kWeapons2Scene = "Weapons2";

inline constexpr int kMapCount = static_cast<int>(data::kMaps.size());

/// One column of the maps' data (content/data/maps.json), by map number.
constexpr std::array<std::string_view, kMapCount> mapColumn(std::string_view data::Map::*column) {
    std::array<std::string_view, kMapCount> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = data::kMaps[i].*column;
    }
    return values;
}

/// The map scene of each map number, 0 to 5.
inline constexpr std::array<std::string_view, kMapCount> kMapScenes = mapColumn(&data::Map::scene);
/// The level-select screen of each map number.
inline constexpr std::array<std::string_view, kMapCount> kLevelSelectScenes = mapColumn(&data::Map::levelSelect);
/// The place names players see, by map number.
inline constexpr std::array<std::string_view, kMapCount> kMapTitles = mapColumn(&data::Map::title);

/// A stored map number in 0 to 5, or nothing for any other value.
std::optional<int> validMap(std::int32_t map);
/// The level a run starts: its map, its level number ("Level") and its mode.
struct LevelStart {
    int map = 0;
    std::int32_t level = 1;
    bool freeMode = false;
    bool nonStop = false;
    bool survival = false;
};
/// What the shop's last page starts, always a real, open level: the stored map (the park for a
/// value outside 0 to 5); in a story run the stored day when it belongs to that map and is open,
/// else the highest open day of the map (of the park, when the map has none open yet); a non-stop
/// or survival run keeps its day or wave. Free mode follows the day, as the level buttons set it.
LevelStart shopStart(const platform::KeyStore& store);

/// The map whose level-select screen `scene` is, or nothing for any other scene.
std::optional<int> levelSelectMap(std::string_view scene);

/// Requests a load of `scene` at the end of the frame.
void loadScene(platform::World& world, std::string_view scene);

/// Shows or hides the object behind the handle; a reference that is empty or gone is skipped.
void setShown(const platform::Handle<platform::GameObject>& object, bool shown);

/// The app services of the world, or null when the world has none (unit tests).
platform::AppServices* appServices(platform::World& world);
/// Opens the address stored under a "/links/..." setting, when there is one.
void openLinkSetting(platform::World& world, std::string_view setting);

/// A read-out that shows a prefix followed by a number, rebuilt only when the number changes
/// (so a screen that refreshes it every frame builds no text in the frames between).
class NumberReadout {
public:
    void show(const platform::Handle<platform::GameObject>& target, std::string_view prefix, std::int32_t value);

private:
    std::optional<std::int32_t> mShown;
    platform::Handle<platform::GameObject> mTarget;
};

} // namespace game
