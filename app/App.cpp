#include "app/App.hpp"
#include "platform/core/Text.hpp"

#include "app/Backend.hpp"
#include "app/RegisterTypes.hpp"
#include "platform/app/Settings.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Paths.hpp"
#include "platform/data/Content.hpp"
#include "platform/render/ModelLibrary.hpp"
#include "platform/store/SqliteStore.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>

namespace escapade {

namespace {

// Options that have nothing to act on yet say so instead of being dropped without a word.
void noteInertOptions(const Options& o, Backend backend) {
    if (backend == Backend::headless && (o.width || o.height || o.fullscreen)) {
        platform::log::warning("--width, --height and --fullscreen set up the window; a headless run has none");
    }
}

// The script to run: from --script, or the recording of --replay, checked against the
// backend's commands before anything starts.
bool loadScript(const Options& o, Backend backend, std::optional<platform::Script>& script, std::ostream& err) {
    if (!o.script && !o.replay) {
        return true;
    }
    platform::Script loaded;
    platform::ScriptError error;
    const bool read =
        o.script ? platform::readScript(*o.script, loaded, error) : platform::readRecording(*o.replay, loaded, error);
    if (!read || !backendCommands(backend).check(loaded, error)) {
        err << error.text() << '\n';
        return false;
    }
    script = std::move(loaded);
    return true;
}

} // namespace

int runApp(const Options& o, std::ostream& out, std::ostream& err) {
    platform::log::Config logConfig;
    logConfig.level = o.logLevel;
    logConfig.header = versionLine();
    const std::filesystem::path logFile = platform::log::init(logConfig);
    platform::log::debug("log file: {}", logFile.empty() ? "none" : logFile.string());

    const Backend backend = chooseBackend(o);
    if (const std::string why = backendUnavailable(backend); !why.empty()) {
        err << "escapade: " << why << '\n';
        return 1;
    }
    noteInertOptions(o, backend);

    const std::filesystem::path content = platform::contentDirectory();
    platform::SettingsLoad settings = platform::loadSettings(content / "settings.json", platform::userSettingsPath());
    for (const std::string& problem : settings.problems) {
        platform::log::warning("settings: {}", problem);
    }

    platform::TypeRegistry types;
    registerAllTypes(types);
    platform::ContentLibrary library(content, types);
    platform::ModelLibrary models(content / "models");
    library.setModelPlacer([&models](platform::World& world, platform::GameObject& holder, const std::string& name,
                                     std::string& error) { return models.place(world, holder, name, error); });
    platform::SceneList scenes = platform::makeSceneList(settings.settings.scenes, library.sceneNames());
    if (!scenes.missing.empty()) {
        platform::log::debug("build order entries without a scene file (not loadable): {}",
                             platform::joinNames(scenes.missing));
    }
    platform::SceneManager known;
    scenes.applyTo(known);
    const std::string start = o.scene.value_or(settings.settings.startScene);
    if (!known.hasScene(start)) {
        err << fmt::format("escapade: unknown scene \"{}\"{}; known scenes: {}\n", start,
                           o.scene ? "" : " (the start scene in settings.json)",
                           platform::joinNames(known.knownScenes()));
        return 1;
    }

    std::optional<platform::Script> script;
    if (!loadScript(o, backend, script, err)) {
        return 1;
    }

    std::ofstream recordFile;
    if (o.record) {
        recordFile.open(*o.record, std::ios::trunc);
        if (!recordFile) {
            err << fmt::format("escapade: cannot write the recording {}: {}\n", *o.record, std::strerror(errno));
            return 1;
        }
        recordFile << platform::kRecordingHeader << '\n'
                   << fmt::format("# {}; replay with --scene {} --seed {} --dt {}\n", versionLine(), start, o.seed,
                                  o.dt);
    }

    const std::filesystem::path dataDir = platform::dataDirectory(o.dataDir);
    platform::SqliteStore::OpenResult opened = platform::SqliteStore::open(dataDir);
    if (!opened.store) {
        err << fmt::format("escapade: cannot open the saved preferences in {}: {}\n", dataDir.string(), opened.error);
        return 1;
    }

    RunSetup setup;
    setup.options = &o;
    setup.types = &types;
    setup.store = opened.store.get();
    setup.settings = &settings.settings.document;
    setup.loader = library.sceneLoader();
    setup.scenes = std::move(scenes);
    setup.startScene = start;
    setup.script = std::move(script);
    setup.record = o.record ? &recordFile : nullptr;
    setup.out = &out;
    setup.err = &err;
    return runBackend(backend, std::move(setup));
}

int appMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine line = parseCommandLine(argc, argv, out, err);
        if (line.exitCode) {
            return *line.exitCode;
        }
        return runApp(line.options, out, err);
    } catch (const std::exception& e) {
        err << "escapade: stopped by an unexpected error: " << e.what() << '\n';
        return 1;
    }
}

} // namespace escapade
