/*
 * Gives a game its settings, saves the player's changes, opens web addresses and passes on quit
 * and fullscreen requests. Settings live in one JSON document addressed by JSON pointers: the
 * typed getters go through find() and return the fallback on a missing or mistyped value.
 * storeSetting() changes that document first and then the user file, which holds only overrides.
 * openUrl() starts a child process whose id is kept until beginFrame() reaps it, so beginFrame()
 * has to be called regularly.
 */
#include "platform/app/AppServices.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/JsonText.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

// POSIX leaves this declaration to the program; it is passed on so that the opener inherits the
// environment.
extern char** environ;

namespace platform {

namespace {

// A pointer nlohmann accepts, or nothing (with the reason) when the text is not one.
std::optional<nlohmann::json::json_pointer> parsePointer(std::string_view text, std::string& why) {
    try {
        // The constructor throws for text that is neither empty nor starts with a slash:
        // "/audio/volume" is accepted, "audio/volume" is not. Empty text is valid and means the
        // whole document.
        return nlohmann::json::json_pointer(std::string(text));
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

// Writes `text` to a file beside `file` and renames it over `file`, so a reader sees either
// the old settings or the new ones, never half a file.
bool replaceFile(const std::filesystem::path& link, const std::string& text, std::string& why) {
    std::error_code ec;
    // A player who keeps the settings elsewhere and links them here keeps the link: the new
    // text replaces the file it points to.
    std::filesystem::path file = link;
    if (std::filesystem::is_symlink(link, ec)) {
        file = std::filesystem::weakly_canonical(link, ec);
        if (ec) {
            why = fmt::format("cannot follow the link {}: {}", link.string(), ec.message());
            return false;
        }
    }
    // A bare file name has no parent path, and there is then no directory to create.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            why = fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message());
            return false;
        }
    }
    std::filesystem::path temp = file;
    // The temporary file sits in the same directory because a rename cannot cross file systems.
    // The process id keeps two running games from writing to the same one.
    temp += fmt::format(".{}.tmp", static_cast<long>(getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered text out, so that a full disk shows in the stream state tested next
        // and not only when the stream closes.
        out.flush();
        if (!out) {
            why = fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno));
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, which reuses `ec` and would overwrite the
        // reason.
        why = fmt::format("cannot replace {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Hands the address to the desktop's opener without a shell; the opener's own output is
// dropped so that it cannot mix with the run's events.
std::optional<pid_t> spawnOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // argv wants writable character pointers, so the text is copied into strings that live until
    // the spawn call returns. The address stays one argument, whatever characters it holds.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp() returns the error number itself and does not report through errno. Success
    // says only that the child was started, and the caller must wait for the returned id.
    if (status != 0) {
        log::warning("cannot open {}: xdg-open did not start ({})", url, std::strerror(status));
        return std::nullopt;
    }
    return pid;
}

} // namespace

namespace {

/// `url` starts with `scheme` ("https://"), the scheme's letters in any case as addresses allow.
bool startsWithScheme(std::string_view url, std::string_view scheme) {
    if (url.size() < scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // tolower() is undefined for negative values, which a plain char can hold. Only the
        // address is lowered, so `scheme` must be given in lower case.
        const auto c = static_cast<unsigned char>(url[i]);
        if (std::tolower(c) != scheme[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithScheme(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithScheme(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    for (const char c : url) {
        // Where char is signed, bytes above 0x7f would turn negative and be refused as control
        // characters; as unsigned values they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

AppServices::AppServices(AppServicesConfig config)
    : mSettings(std::move(config.settings)), mUserFile(std::move(config.userFile)), mEvents(config.events),
      mWindow(config.window) {
    // Anything but an object is replaced by an empty one, so lookups simply find nothing and
    // storeSetting() has an object to add to.
    if (!mSettings.is_object()) {
        mSettings = nlohmann::json::object();
    }
}

const nlohmann::json* AppServices::find(std::string_view jsonPointer) const {
    std::string why;
    const auto pointer = parsePointer(jsonPointer, why);
    // at() throws for a missing path, so contains() is asked first. The returned pointer leads
    // into mSettings and should not be kept across a storeSetting() call.
    if (!pointer || !mSettings.contains(*pointer)) {
        return nullptr;
    }
    return &mSettings.at(*pointer);
}

float AppServices::settingFloat(std::string_view jsonPointer, float fallback) const {
    const nlohmann::json* v = find(jsonPointer);
    if (v == nullptr || !v->is_number()) {
        return fallback;
    }
    const double d = v->get<double>();
    return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

bool AppServices::settingBool(std::string_view jsonPointer, bool fallback) const {
    const nlohmann::json* v = find(jsonPointer);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

int AppServices::settingInt(std::string_view jsonPointer, int fallback) const {
    const nlohmann::json* v = find(jsonPointer);
    if (v == nullptr || !v->is_number()) {
        return fallback;
    }
    const double d = v->get<double>();
    if (!std::isfinite(d)) {
        return fallback;
    }
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // Rounds to the nearest whole number, halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined.
    return static_cast<int>(std::clamp(std::round(d), kLowest, kHighest));
}

std::string AppServices::settingString(std::string_view jsonPointer, std::string fallback) const {
    const nlohmann::json* v = find(jsonPointer);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::move(fallback);
}

bool AppServices::storeSetting(std::string_view jsonPointer, nlohmann::json value) {
    std::string why;
    const auto pointer = parsePointer(jsonPointer, why);
    // An empty pointer parses well but would replace all settings at once, so it is refused too;
    // `why` is empty in that case, hence the substitute text.
    if (!pointer || pointer->empty()) {
        log::warning("settings: cannot store \"{}\": not a setting's path ({})", jsonPointer,
                     why.empty() ? "it names the whole document" : why);
        return false;
    }
    try {
        // Copied, not moved, because the value is needed again for the file. The change in memory
        // stays even when saving fails below, so false can also mean that the value applies to
        // this run only. Writing below something that is not a container, such as a number,
        // throws.
        mSettings[*pointer] = value;
    } catch (const nlohmann::json::exception& e) {
        log::warning("settings: cannot store \"{}\": {}", jsonPointer, e.what());
        return false;
    }
    // Without a user file, settings last only for the run, and that counts as success.
    if (mUserFile.empty()) {
        return true;
    }
    // Only the player's own overrides go to the file: read it back, change the one value.
    nlohmann::json overrides = nlohmann::json::object();
    std::error_code ec;
    if (std::filesystem::exists(mUserFile, ec)) {
        std::ifstream in(mUserFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        JsonTextError problem;
        std::optional<nlohmann::json> parsed = parseJsonText(text.str(), problem);
        // Text that does not parse becomes a null value, which the object test below rejects. The
        // player's broken file is thus left for mending and not overwritten with a single setting.
        overrides = parsed ? std::move(*parsed) : nlohmann::json();
        if (!in || !overrides.is_object()) {
            log::warning("settings: \"{}\" not saved: {} is not a settings file this game can rewrite (mend or "
                         "remove it)",
                         jsonPointer, mUserFile.string());
            return false;
        }
    }
    try {
        overrides[*pointer] = std::move(value);
    } catch (const nlohmann::json::exception& e) {
        log::warning("settings: \"{}\" not saved in {}: {}", jsonPointer, mUserFile.string(), e.what());
        return false;
    }
    if (!replaceFile(mUserFile, overrides.dump(2) + "\n", why)) {
        log::warning("settings: \"{}\" not saved: {}", jsonPointer, why);
        return false;
    }
    return true;
}

void AppServices::quit() {
    // Logs the first request only. Nothing is stopped here; the flag just stays set.
    if (!mQuit) {
        log::debug("quit requested");
    }
    mQuit = true;
}

void AppServices::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        log::warning("not opening \"{}\": only http and https addresses are opened", url);
        return;
    }
    // The event is written whether or not there is a window, so a run without one still reports
    // the address. It is flushed at once, which lets a reader on the other end see it without
    // delay.
    if (mEvents != nullptr) {
        *mEvents << "url " << url << std::endl;
    }
    if (mWindow) {
        if (const auto pid = spawnOpener(std::string(url))) {
            mOpeners.push_back(*pid);
        }
    }
}

void AppServices::beginFrame(World& /*world*/, float /*unscaledDt*/) {
    // The opener hands the address on and exits; reap it once it has.
    std::erase_if(mOpeners, [](int pid) {
        int status = 0;
        // With WNOHANG the call returns 0 while the opener still runs, so only that id is kept.
        // Its own id means it has exited, and -1 means there is nothing to wait for; both are
        // dropped.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// True means that the hook was called, not that the window has changed its mode.
bool AppServices::applyFullscreen(bool fullscreen) const {
    if (!mFullscreenHook) {
        return false;
    }
    mFullscreenHook(fullscreen);
    return true;
}

} // namespace platform
