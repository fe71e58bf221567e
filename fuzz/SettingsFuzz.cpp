// Any bytes as the player's settings file over the shipped one: loading gives settings and
// messages, the game's readers of the merged document take what they can, and saving a setting
// back to the file works or says why.

#include "FuzzSupport.hpp"

#include "platform/ads/AdServices.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/app/SceneList.hpp"
#include "platform/app/Settings.hpp"
#include "platform/core/Paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path& userFile() {
    static std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("escapade-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(userFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::SettingsLoad load = platform::loadSettings(platform::contentDirectory() / "settings.json", userFile());
    const platform::Settings& s = load.settings;
    if (s.startScene.empty() || !s.document.is_object()) {
        std::abort(); // the loaded settings always have a start scene and a document
    }
    platform::SceneList scenes = platform::makeSceneList(s.scenes, {"Main", "Menu", "park"});
    static_cast<void>(scenes);

    std::vector<std::string> problems;
    const platform::AdConfig ads = platform::adConfigFromSettings(s.document, problems);
    static_cast<void>(ads);

    platform::AppServicesConfig config;
    config.settings = s.document;
    config.userFile = userFile();
    platform::AppServices app(std::move(config));
    static_cast<void>(app.settingFloat("/audio/master", 1.0f));
    static_cast<void>(app.settingInt("/video/quality", 2));
    static_cast<void>(app.settingBool("/controls/invertY", false));
    static_cast<void>(app.settingString("/links/appStore"));
    static_cast<void>(app.storeSetting("/audio/music", 0.5));
    return 0;
}
