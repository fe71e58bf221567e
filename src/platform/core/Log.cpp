/*
 * Sends each message through a level check to one shared spdlog logger and then to the listeners,
 * all under a single lock. Setting up builds the sinks, opens a new log file and trims the old
 * ones before taking that lock, and then swaps the finished logger in. A message written before
 * any setup creates a plain stderr logger on demand. Listeners are kept apart from the logger, so
 * they stay registered when the sinks are set up again.
 */
#include "platform/core/Log.hpp"

#include "platform/core/Paths.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::log {

namespace {

struct State {
    // Recursive because write calls the listeners with the lock held: a listener that logs locks
    // it again on the same thread.
    std::recursive_mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    Level level = Level::info;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

// Built on first use, so code that logs during static initialisation finds it ready.
State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level level) {
    switch (level) {
    case Level::debug:
        return spdlog::level::debug;
    case Level::info:
        return spdlog::level::info;
    case Level::warning:
        return spdlog::level::warn;
    case Level::error:
        return spdlog::level::err;
    case Level::off:
        return spdlog::level::off;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> makeStderrLogger() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("escapade", sink);
    logger->set_pattern("%^[%l]%$ %v");
    return logger;
}

// Keeps the newest `keep` files named escapade-*.log in `dir`.
void pruneOldLogs(const std::filesystem::path& dir, int keep) {
    std::error_code ec;
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("escapade-") && name.ends_with(".log")) {
            logs.push_back(entry.path());
        }
    }
    // Names carry a sortable timestamp, so the name order is the age order.
    std::sort(logs.begin(), logs.end());
    // With 5 logs and keep 3, i runs over 0 and 1 and the two oldest go. Adding keep to i, rather
    // than subtracting it from the size, avoids unsigned wraparound when there are fewer logs than
    // keep.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < logs.size(); ++i) {
        std::filesystem::remove(logs[i], ec);
    }
}

std::string runStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    // UTC, so a change of local time, such as the end of daylight saving, does not sort a later
    // run before an earlier one.
    gmtime_r(&t, &tm);
    // pruneOldLogs relies on the fixed widths: 9 ms becomes 009, which sorts before 010.
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}-{:03}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}

} // namespace

std::string_view levelName(Level level) {
    switch (level) {
    case Level::debug:
        return "debug";
    case Level::info:
        return "info";
    case Level::warning:
        return "warning";
    case Level::error:
        return "error";
    case Level::off:
        return "off";
    }
    return "info";
}

bool parseLevel(std::string_view text, Level& out) {
    for (Level l : {Level::debug, Level::info, Level::warning, Level::error, Level::off}) {
        // Exact, case-sensitive match; `out` stays untouched when nothing matches.
        if (text == levelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

std::filesystem::path defaultDirectory() {
    return stateDirectory();
}

std::filesystem::path init(const Config& config) {
    std::vector<spdlog::sink_ptr> sinks;
    if (config.toStderr) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        sink->set_pattern("%^[%l]%$ %v");
        sinks.push_back(sink);
    }
    std::filesystem::path file;
    if (config.toFile) {
        const std::filesystem::path dir = config.directory.empty() ? defaultDirectory() : config.directory;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!ec) {
            // The process id keeps runs that start in the same millisecond apart; a number, the
            // logs one process starts within it.
            const std::string base = fmt::format("escapade-{}-{}", runStamp(), static_cast<long>(::getpid()));
            file = dir / (base + ".log");
            for (int n = 2; std::filesystem::exists(file, ec); ++n) {
                file = dir / fmt::format("{}-{}.log", base, n);
            }
            try {
                auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
                sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
                if (!config.header.empty()) {
                    sink->log(spdlog::details::log_msg("escapade", spdlog::level::info, config.header));
                    // On disk at once: a run killed before its next message still leaves its header.
                    sink->flush();
                }
                sinks.push_back(sink);
                // The new file already counts among those kept, hence at least 1: with 0 the log
                // just opened would be deleted too.
                pruneOldLogs(dir, std::max(1, config.keepRuns));
            } catch (const spdlog::spdlog_ex&) {
                // The run goes on with the remaining sinks, and the empty path tells the caller
                // there is no log file.
                file.clear();
            }
        }
    }
    auto logger = std::make_shared<spdlog::logger>("escapade", sinks.begin(), sinks.end());
    logger->set_level(toSpd(config.level));
    // Debug is the lowest level toSpd gives, so each message is flushed as it is written and
    // survives a crash right after it.
    logger->flush_on(spdlog::level::debug);
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.logger = std::move(logger);
    s.level = config.level;
    return file;
}

void write(Level level, std::string_view text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Relies on the order of the enum: at warning, debug and info are dropped. A message of level
    // off needs its own test, since off is not below off.
    if (level < s.level || level == Level::off) {
        return;
    }
    if (!s.logger) {
        s.logger = makeStderrLogger();
    }
    // Passed as an argument, not as the format, so braces in the text are printed as they are.
    s.logger->log(toSpd(level), "{}", text);
    for (auto& [id, listener] : s.listeners) {
        // The view may point into a temporary string of the caller, so a listener that keeps the
        // text must copy it.
        listener(level, text);
    }
}

Subscription::Subscription(Listener listener) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    mId = s.nextId++;
    s.listeners.emplace_back(mId, std::move(listener));
}

Subscription::~Subscription() {
    State& s = state();
    // Waits for a write running on another thread, so the listener is no longer being called there
    // once this returns.
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [this](const auto& entry) { return entry.first == mId; });
}

} // namespace platform::log
