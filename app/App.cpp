/*
 * Takes a parsed command line through one complete run and turns the outcome into an exit status.
 * The start scene and the script are checked before the recording's temporary file and the
 * progress store are opened, so a misspelt scene leaves neither behind. The prepared objects stay
 * on runApp's stack while the backend borrows pointers to them, and they must therefore outlive
 * the call to runBackend. Once the backend returns, the recording takes its final name and unsaved
 * progress gets a last attempt; a failure in either turns a status of 0 into 1.
 */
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
#include <system_error>

#include <unistd.h>

namespace escapade {

namespace {

// Options that have nothing to act on yet say so instead of being dropped without a word.
void noteInertOptions(const Options& o, Backend backend) {
    // Width and height are optionals, so this asks whether they were given, not what they hold:
    // "--width 1280" warns although 1280 is the default. The run goes on either way.
    if (backend == Backend::headless && (o.width || o.height || o.fullscreen)) {
        platform::log::warning("--width, --height and --fullscreen set up the window; a headless run has none");
    }
}

// The script to run: from --script, or the recording of --replay, checked against the
// backend's commands before anything starts.
bool loadScript(const Options& o, Backend backend, std::optional<platform::Script>& script, std::ostream& err) {
    // Neither option given counts as success, and `script` stays unset.
    if (!o.script && !o.replay) {
        return true;
    }
    // Filled in a local first, so `script` is set only when both the reading and the command check
    // have passed.
    platform::Script loaded;
    platform::ScriptError error;
    const bool read =
        o.script ? platform::readScript(*o.script, loaded, error) : platform::readRecording(*o.replay, loaded, error);
    // The check runs only on a script that was read; both steps report through the same `error`.
    if (!read || !backendCommands(backend).check(loaded, error)) {
        err << error.text() << '\n';
        return false;
    }
    script = std::move(loaded);
    return true;
}

// Whether two paths name one file (through links, or as hard links of one file).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // weakly_canonical also accepts a path whose last parts do not exist yet, so a recording still
    // to be made can be compared with a store still to be created. It returns an empty path on
    // failure, and two failures would compare equal, hence the test of `ec`.
    std::error_code ec;
    if (std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec) && !ec) {
        return true;
    }
    // Hard links have different canonical paths, so only equivalent() recognises them. It needs
    // files that exist; any error here counts as "not the same file".
    return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

// What the recording must never overwrite: the progress store and its journals, the script being
// run and the settings. Empty when the file is none of them.
std::string recordingConflict(const std::filesystem::path& record, const Options& o,
                              const std::filesystem::path& dataDir) {
    for (const std::filesystem::path& file : platform::SqliteStore::files(dataDir)) {
        if (sameFile(record, file)) {
            return fmt::format("it is the saved progress ({})", file.string());
        }
    }
    // parseCommandLine already refuses --record together with --replay; testing both keeps the
    // rule for Options filled in some other way.
    for (const std::optional<std::string>& script : {o.script, o.replay}) {
        if (script && sameFile(record, *script)) {
            return "it is the script being run";
        }
    }
    if (sameFile(record, platform::userSettingsPath())) {
        return "it is the player's settings file";
    }
    return {};
}

// A recording is written under a temporary name beside the file asked for and takes that name
// when the run ends, so that a run killed half-way never leaves half a recording over a good one.
class RecordingFile {
public:
    // Touches only the temporary file; an earlier recording at `file` stays as it is until
    // finish() succeeds.
    bool open(const std::filesystem::path& file, std::string& error) {
        mFile = file;
        mTemp = file;
        // Staying in the same directory lets the final rename work within one file system, and the
        // process id keeps two runs apart: run.txt in process 4242 becomes run.txt.4242.tmp.
        mTemp += fmt::format(".{}.tmp", static_cast<long>(::getpid()));
        mOut.open(mTemp, std::ios::trunc);
        if (!mOut) {
            error = fmt::format("cannot write the recording {}: {}", file.string(), std::strerror(errno));
            return false;
        }
        return true;
    }
    std::ostream& stream() { return mOut; }
    // Call once, after a successful open() and the last write to stream().
    bool finish(std::string& error) {
        // Buffered output may fail only when it reaches the disk, so the state is read after the
        // flush and again after the close.
        mOut.flush();
        const bool written = static_cast<bool>(mOut);
        mOut.close();
        std::error_code ec;
        if (!written || mOut.fail()) {
            error = fmt::format("cannot write the recording {}: {}", mTemp.string(), std::strerror(errno));
            std::filesystem::remove(mTemp, ec);
            return false;
        }
        // The rename replaces an earlier recording in one step, so the asked-for name never shows
        // a partly written file.
        std::filesystem::rename(mTemp, mFile, ec);
        if (ec) {
            error = fmt::format("cannot move the recording {} to {}: {}", mTemp.string(), mFile.string(), ec.message());
            return false;
        }
        // An empty mTemp tells the destructor that there is nothing left to remove.
        mTemp.clear();
        return true;
    }
    // Cleans up when runApp leaves between open() and finish(), for example because the store
    // cannot be opened or an exception passes through.
    ~RecordingFile() {
        if (!mTemp.empty()) {
            std::error_code ec;
            std::filesystem::remove(mTemp, ec);
        }
    }

private:
    std::filesystem::path mFile;
    std::filesystem::path mTemp;
    std::ofstream mOut;
};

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
    // Problems in the settings are logged and do not stop the run.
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
    // A throwaway manager that only answers which scene names exist; the list itself moves on to
    // the backend below.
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

    // The conflict check and the store use this same path, so the files protected are the ones the
    // run will use.
    const std::filesystem::path dataDir = platform::dataDirectory(o.dataDir);
    RecordingFile recordFile;
    if (o.record) {
        if (const std::string conflict = recordingConflict(*o.record, o, dataDir); !conflict.empty()) {
            err << fmt::format("escapade: will not record over {}: {}\n", *o.record, conflict);
            return 1;
        }
        std::string error;
        if (!recordFile.open(*o.record, error)) {
            err << "escapade: " << error << '\n';
            return 1;
        }
        // The commands alone do not carry the scene, seed and frame length, so the second line
        // notes them. The float is printed with enough digits to read back as the same value.
        recordFile.stream() << platform::kRecordingHeader << '\n'
                            << fmt::format("# {}; replay with --scene {} --seed {} --dt {}\n", versionLine(), start,
                                           o.seed, o.dt);
    }

    platform::SqliteStore::OpenResult opened = platform::SqliteStore::open(dataDir);
    if (!opened.store) {
        err << fmt::format("escapade: cannot open the saved preferences in {}: {}\n", dataDir.string(), opened.error);
        return 1;
    }

    // The raw pointers borrow from this function's locals; `scenes` and `script` are moved out and
    // must not be used afterwards.
    RunSetup setup;
    setup.options = &o;
    setup.types = &types;
    setup.store = opened.store.get();
    setup.settings = &settings.settings.document;
    setup.loader = library.sceneLoader();
    setup.scenes = std::move(scenes);
    setup.startScene = start;
    setup.script = std::move(script);
    setup.record = o.record ? &recordFile.stream() : nullptr;
    setup.notice = opened.notice;
    setup.out = &out;
    setup.err = &err;
    int status = runBackend(backend, std::move(setup));

    // Done whatever the status, so a failed run keeps its recording too.
    if (o.record) {
        if (std::string error; !recordFile.finish(error)) {
            err << "escapade: " << error << '\n';
            // The first failure wins: a backend status of 3 stays 3, and only 0 becomes 1.
            status = status == 0 ? 1 : status;
        }
    }
    // A run that could not save what the player did must not look like one that did.
    if (const std::size_t lost = opened.store->saveUnsaved(); lost > 0) {
        err << fmt::format("escapade: {} value(s) could not be saved to {} and are lost (the log names them)\n", lost,
                           opened.store->path().string());
        status = status == 0 ? 1 : status;
    }
    return status;
}

int appMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine line = parseCommandLine(argc, argv, out, err);
        if (line.exitCode) {
            return *line.exitCode;
        }
        return runApp(line.options, out, err);
    } catch (const std::exception& e) {
        // By now runApp's locals are destroyed, so an unfinished recording's temporary file has
        // already been dealt with.
        err << "escapade: stopped by an unexpected error: " << e.what() << '\n';
        return 1;
    }
}

} // namespace escapade
