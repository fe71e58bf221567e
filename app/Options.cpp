/*
 * Turns the command line into Options, or into an exit code when the program should end at once.
 * Numbers are bound as text: a validator checks the whole text and its range while CLI11 parses,
 * and the same text is converted afterwards. Text still empty after parsing means the option was
 * not given, so Options keeps its default or its unset optional. Help, version and usage errors
 * all come back through exitCode.
 */
#include "app/Options.hpp"

#include "escapade/Version.hpp"
#include "platform/ads/AdServices.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace escapade {

namespace {

// Plain decimal only: CLI11's own conversion would read "010" as octal and wrap "-1" around.
template <typename T>
bool parseDecimal(const std::string& text, T& out) {
    // from_chars stops at the first character it cannot use, so the test of `end` is what rejects
    // "12px". "010" reads as 10, and "-1" fails for an unsigned type, as do a leading space or
    // plus sign and a value too large for T.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Both ends are included: with 1 and 16384, "0", "16385" and "1e3" are refused, the last because
// reading stops at the "e". A CLI11 validator reports failure by returning a message, and an empty
// string means the text is accepted.
template <typename T>
CLI::Validator wholeNumber(T min, T max) {
    return CLI::Validator(
        [min, max](std::string& text) {
            T v{};
            if (!parseDecimal(text, v) || v < min || v > max) {
                return fmt::format("expected a whole number from {} to {}, got \"{}\"", min, max, text);
            }
            return std::string{};
        },
        "");
}

CLI::Validator frameLength() {
    return CLI::Validator(
        [](std::string& text) {
            float v = 0.0f;
            // from_chars also reads "inf" and "nan". A NaN is neither below nor above any bound,
            // so the range tests alone would let it through. Exponents are accepted: "1e-3" is a
            // millisecond.
            if (!parseDecimal(text, v) || !std::isfinite(v) || v <= 0.0f || v > 1.0f) {
                return fmt::format("expected seconds above 0 and at most 1, got \"{}\"", text);
            }
            return std::string{};
        },
        "");
}

CLI::Validator nonEmpty(const char* expected) {
    // Only the pointer is captured, so `expected` has to outlive the validator; string literals
    // do.
    return CLI::Validator(
        [expected](std::string& text) {
            return text.empty() ? fmt::format("expected {}, got an empty path", expected) : std::string{};
        },
        "");
}

CLI::Validator existingFile() {
    // Works on a copy, because blanking the description on CLI::ExistingFile itself would change
    // that shared object. An empty description adds nothing to the option's line in the help.
    CLI::Validator v = CLI::ExistingFile;
    v.description("");
    return v;
}

template <typename T>
T converted(const std::string& text) {
    T v{};
    // The result is ignored because the option's validator has already accepted this text with the
    // same parser. Unchecked text that fails to parse would silently become 0.
    parseDecimal(text, v);
    return v;
}

} // namespace

std::string versionLine() {
    return fmt::format("escapade {} (commit {}, {})", kVersion, kCommit,
                       *kBuildType != '\0' ? kBuildType : "no build type");
}

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CommandLine result;
    // CLI11 writes the options bound to `o` directly while it parses, so after an error they may
    // be partly filled; callers must look at exitCode before using them.
    Options& o = result.options;

    CLI::App app{"escapade: a first-person action game.", "escapade"};
    app.get_formatter()->column_width(28);
    app.footer("A headless run ends when its script quits or ends, after --frames N frames, or (with neither)\n"
               "after 600 frames. Automation scripts: docs/automation.md. Settings: docs/settings.md.\n");

    std::string seed;
    std::string dt;
    std::string frames;
    std::string width;
    std::string height;
    std::string benchFrames;
    std::string ads;
    // Unlike the texts above, this one starts with a value, so it is converted at the end whether
    // or not the option was given.
    std::string logLevel = "info";
    std::string dataDir;
    bool version = false;

    // Any name passes here; runApp compares it with the known scenes once the content is
    // available.
    app.add_option("--scene", o.scene, "Start in scene NAME instead of the settings' start scene")->type_name("NAME");
    // An empty DIR would otherwise quietly mean the default directory, the player's own progress.
    app.add_option("--data-dir", dataDir, "Keep the saved preferences in DIR (default $XDG_DATA_HOME/escapade)")
        ->type_name("DIR")
        ->check(nonEmpty("a directory"));
    app.add_flag("--headless", o.headless, "Run without a window or audio, with a fixed frame length");
    app.add_option("--seed", seed, "Seed of the world's random generator (default 1)")
        ->type_name("N")
        ->check(wholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--dt", dt, "Frame length in seconds for headless runs (default 1/60)")
        ->type_name("S")
        ->check(frameLength());
    auto* script = app.add_option("--script", o.script, "Run the automation script FILE")
                       ->type_name("FILE")
                       ->check(existingFile());
    auto* record =
        app.add_option("--record", o.record, "Write the run's commands with their frames to FILE, for --replay")
            ->type_name("FILE")
            ->check(nonEmpty("a file"));
    auto* replay = app.add_option("--replay", o.replay, "Replay a recording made with --record")
                       ->type_name("FILE")
                       ->check(existingFile());
    // Zero is allowed and differs from leaving the option out, which keeps `frames` unset.
    auto* frameCount = app.add_option("--frames", frames, "End the run after N frames")
                           ->type_name("N")
                           ->check(wholeNumber<std::int64_t>(0, std::numeric_limits<std::int64_t>::max()));
    app.add_option("--width", width, "Window width in pixels (default 1280)")
        ->type_name("PX")
        ->check(wholeNumber<int>(1, 16384));
    app.add_option("--height", height, "Window height in pixels (default 720)")
        ->type_name("PX")
        ->check(wholeNumber<int>(1, 16384));
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 or Alt+Enter toggles it)");
    // The accepted names come from the platform's own list, but the help text spells them out and
    // must be kept in step by hand.
    app.add_option("--ads", ads,
                   "How the simulated ad services answer: ready:finished (default), ready:skipped, ready:failed "
                   "(everything ready, videos end so), none (nothing ready) or random (drawn from the seed)")
        ->type_name("MODE")
        ->check(CLI::IsMember(std::vector<std::string>(platform::kAdModeNames.begin(), platform::kAdModeNames.end())));
    app.add_option("--log-level", logLevel, "Least level logged: debug, info (default), warning, error or off")
        ->type_name("L")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    app.add_flag("--version", version, "Print the version, commit and build type, then exit");
    // At least one frame is required, since a median needs a sample.
    auto* bench = app.add_option("--bench-frames", benchFrames,
                                 "Timedemo: step N frames of the start scene, print the median and 99th percentile "
                                 "frame time in ms (in a window: with drawing; headless: simulation only)")
                      ->type_name("N")
                      ->check(wholeNumber<std::int64_t>(1, 100000000));

    // CLI11 applies an exclusion in both directions, so each pair is named once. --script and
    // --record may still be combined, which records a scripted run.
    script->excludes(replay);
    record->excludes(replay);
    // excludes() returns the option it was called on, so the whole chain applies to
    // --bench-frames.
    bench->excludes(script)->excludes(replay)->excludes(record)->excludes(frameCount);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        // Validator messages and broken exclusions arrive here as well as unknown options.
        err << "escapade: " << e.what() << "\n\n" << app.help();
        result.exitCode = 2;
        return result;
    }
    // Looked at only after a successful parse, so --version beside an invalid option still ends
    // with status 2.
    if (version) {
        out << versionLine() << '\n';
        result.exitCode = 0;
        return result;
    }

    if (!dataDir.empty()) {
        o.dataDir = dataDir;
    }
    // When nothing was given, the defaults in Options stand: seed 1 and a frame length of 1/60 s.
    if (!seed.empty()) {
        o.seed = converted<std::uint64_t>(seed);
    }
    if (!dt.empty()) {
        o.dt = converted<float>(dt);
    }
    // The text "0" is not empty, so "--frames 0" sets the optional to 0.
    if (!frames.empty()) {
        o.frames = converted<std::int64_t>(frames);
    }
    if (!width.empty()) {
        o.width = converted<int>(width);
    }
    if (!height.empty()) {
        o.height = converted<int>(height);
    }
    if (!benchFrames.empty()) {
        o.benchFrames = converted<std::int64_t>(benchFrames);
    }
    if (!ads.empty()) {
        o.ads = ads;
    }
    // The result needs no test, because IsMember has limited the text to the listed levels.
    platform::log::parseLevel(logLevel, o.logLevel);
    return result;
}

} // namespace escapade
