#pragma once
// What the game asks of the program around it: the settings document (read, and written back to
// the player's settings file), quitting, opening a web page, and whether the window is in the
// background. Game code finds it with world.system<AppServices>(), which is null in unit tests
// that do not install it (the callers then use their defaults).

#include "platform/scene/System.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AppServicesConfig {
    /// The merged settings document (content/settings.json and the player's overrides).
    nlohmann::json settings = nlohmann::json::object();
    /// The player's settings file that storeSetting rewrites; empty: changes stay in memory.
    std::filesystem::path userFile;
    /// Where the run's events go (`url ADDRESS`); null: nowhere.
    std::ostream* events = nullptr;
    /// True in the window: openUrl then hands the address to the desktop (xdg-open).
    bool window = false;
};

class AppServices final : public System {
public:
    explicit AppServices(AppServicesConfig config = {});

    const nlohmann::json& settings() const { return mSettings; }
    /// The value at a JSON pointer ("/audio/music"), or `fallback` when it is missing, of another
    /// type or the pointer is malformed. Numbers of either kind serve settingFloat and settingInt.
    float settingFloat(std::string_view jsonPointer, float fallback) const;
    bool settingBool(std::string_view jsonPointer, bool fallback) const;
    int settingInt(std::string_view jsonPointer, int fallback) const;
    std::string settingString(std::string_view jsonPointer, std::string fallback = {}) const;

    /// Sets the value in memory and in the player's settings file (only the player's own
    /// overrides are written, by writing a new file and renaming it over the old one). False, with
    /// one log line, when the pointer is malformed or the file cannot be read back or written; the
    /// value in memory is set whenever the pointer is usable.
    bool storeSetting(std::string_view jsonPointer, nlohmann::json value);

    /// Asks the frame loop to end the run after this frame.
    void quit();
    bool quitRequested() const { return mQuit; }

    /// Opens an http or https address (anything else is refused with a log line): prints the event
    /// `url ADDRESS` and, in the window, runs xdg-open on it (no shell involved).
    void openUrl(std::string_view url);

    /// The window is minimised or hidden (set by the desktop window).
    bool inBackground() const { return mInBackground; }
    void setInBackground(bool background) { mInBackground = background; }

    /// What applies the fullscreen setting (the window sets it; headless runs have none).
    void setFullscreenHook(std::function<void(bool)> hook) { mFullscreenHook = std::move(hook); }
    /// Switches the window to or from fullscreen; false when there is no window.
    bool applyFullscreen(bool fullscreen) const;

    void beginFrame(World& world, float unscaledDt) override;

private:
    const nlohmann::json* find(std::string_view jsonPointer) const;

    nlohmann::json mSettings;
    std::filesystem::path mUserFile;
    std::ostream* mEvents = nullptr;
    bool mWindow = false;
    bool mQuit = false;
    bool mInBackground = false;
    std::function<void(bool)> mFullscreenHook;
    std::vector<int> mOpeners;
};

/// True for a well-formed http:// or https:// address without spaces or control characters.
bool isWebAddress(std::string_view url);

} // namespace platform
