#pragma once
// The game's settings: content/settings.json, then the player's overrides in the config
// directory. Known keys are checked and copied into the struct; the whole merged document stays
// available for the sections that read their own keys (bindings, volumes, ad identifiers, ...).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct Settings {
    /// The build order: position 0 is the title selection screen, 1 to 5 the title scenes, then
    /// the game's scenes. Only entries with a scene file can be loaded.
    std::vector<std::string> scenes = {"TitleSelect", "Title1", "Title2",  "Title3",   "Title4",  "Title5",
                                       "Main",        "Menu",   "Levels",  "Level2",   "Level3",  "Level4",
                                       "Level5",      "Level6", "Weapons", "Weapons2", "Loading", "park",
                                       "housefirst",  "house1", "super",   "gym",      "mansion"};
    /// The scene the game starts in.
    std::string startScene = "Main";
    /// Every key of both files merged (the player's values win; objects merge key by key, any
    /// other value is replaced whole). Known keys with a wrong type are left out.
    nlohmann::json document = nlohmann::json::object();
};

/// The result of reading the settings files. Loading never fails: a file that is missing, does
/// not parse or holds a wrong type is reported in `problems` (one message each, naming the file
/// and the line and column or the key) and the built-in default or the other file's value is used.
/// Broken files are left as they are for the player to mend.
struct SettingsLoad {
    Settings settings;
    std::vector<std::string> problems;
};

/// Reads `contentFile` (expected to exist), then `userFile` (optional: a missing one is normal).
SettingsLoad loadSettings(const std::filesystem::path& contentFile, const std::filesystem::path& userFile);

/// $XDG_CONFIG_HOME/escapade/settings.json, else ~/.config/escapade/settings.json.
std::filesystem::path userSettingsPath();

} // namespace platform
