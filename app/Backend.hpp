#pragma once
// The one place that knows which backends exist: the headless one now, the desktop window later.

#include "app/Options.hpp"
#include "platform/app/Automation.hpp"
#include "platform/app/SceneList.hpp"
#include "platform/scene/SceneManager.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <ostream>
#include <string>

namespace platform {
class KeyStore;
class TypeRegistry;
} // namespace platform

namespace escapade {

enum class Backend { headless, desktop };

Backend chooseBackend(const Options& options);
/// Why `backend` cannot run in this build, or empty when it can.
std::string backendUnavailable(Backend backend);
/// The automation commands the backend offers (scripts are checked against them before a run).
platform::CommandTable backendCommands(Backend backend);

/// Everything a backend needs for a run, prepared (and checked) by the program.
struct RunSetup {
    const Options* options = nullptr;
    const platform::TypeRegistry* types = nullptr;
    platform::KeyStore* store = nullptr;
    /// The merged settings document (content/settings.json and the player's overrides).
    const nlohmann::json* settings = nullptr;
    platform::SceneManager::Loader loader;
    platform::SceneList scenes;
    std::string startScene;
    /// A checked script (from --script, or from --replay's recording).
    std::optional<platform::Script> script;
    std::ostream* record = nullptr;
    /// Shown to the player once on the first screen (repaired progress); empty: nothing to say.
    std::string notice;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};

/// Runs the game on `backend` (which must be available); returns the exit status.
int runBackend(Backend backend, RunSetup setup);

} // namespace escapade
