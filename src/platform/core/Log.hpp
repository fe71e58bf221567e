#pragma once
// Process-wide logging: to stderr and to a log file per run (the file a user attaches to a bug
// report). Listeners see every message too; the automation runner prints them as events.

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { debug, info, warning, error, off };

/// "debug", "info", "warning", "error", "off".
std::string_view levelName(Level level);
/// Parses a level name; false when it is not one of levelName's.
bool parseLevel(std::string_view text, Level& out);

struct Config {
    Level level = Level::info;
    bool toStderr = true;
    /// Writes a log file per run in `directory` (empty: $XDG_STATE_HOME/escapade, else
    /// ~/.local/state/escapade) and keeps the newest `keepRuns` of them.
    bool toFile = true;
    std::filesystem::path directory;
    int keepRuns = 3;
    /// First line of every log file.
    std::string header;
};

/// Sets up the sinks. Safe to call again (tests do); before any call, messages go to stderr.
/// Returns the path of this run's log file, or empty when there is none.
std::filesystem::path init(const Config& config);
/// The default directory for log files.
std::filesystem::path defaultDirectory();

void write(Level level, std::string_view text);

template <typename... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warning(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::error, fmt::format(f, std::forward<Args>(args)...));
}

using Listener = std::function<void(Level, std::string_view)>;

/// Calls `listener` for every message at or above the configured level while it lives.
class Subscription {
public:
    explicit Subscription(Listener listener);
    ~Subscription();
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    int mId = 0;
};

} // namespace platform::log
