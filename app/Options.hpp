#pragma once
// The program's command line (escapade --help).

#include "platform/core/Log.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace escapade {

struct Options {
    /// Instead of the settings' start scene.
    std::optional<std::string> scene;
    /// Instead of $XDG_DATA_HOME/escapade.
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::optional<std::string> script;
    std::optional<std::string> record;
    std::optional<std::string> replay;
    std::optional<std::int64_t> frames;
    /// Window options; empty when not given.
    std::optional<int> width;
    std::optional<int> height;
    bool fullscreen = false;
    /// How the advertising simulations answer (one of platform::kAdModeNames); empty when not given
    /// (then: the settings' "/ads/mode").
    std::optional<std::string> ads;
    platform::log::Level logLevel = platform::log::Level::info;
    std::optional<std::int64_t> benchFrames;
};

struct CommandLine {
    Options options;
    /// Set when the program must end now with this status: 0 after --help or --version, 2 after
    /// a command line it cannot use (the problem and the usage are on `err` then).
    std::optional<int> exitCode;
};

/// Reads the command line. --help and --version print to `out`; problems go to `err`.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// "escapade VERSION (commit COMMIT, BUILD-TYPE)".
std::string versionLine();

} // namespace escapade
