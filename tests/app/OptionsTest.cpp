/*
 * Feeds word lists to parseCommandLine and checks the resulting options, the exit code and the
 * text written to each stream. The helper parse() turns a word list into argv and gathers all
 * three results in a Parsed. Usable options leave exitCode testing false, --version and --help
 * give 0, and a refused command line gives 2 with the problem and the usage on the error stream.
 * The refusals are a table of cases run by one parameterized test.
 */
#include "AppTestSupport.hpp"

#include "app/Options.hpp"
#include "escapade/Version.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using escapade::CommandLine;
using testing::HasSubstr;

// What one command line gave: the parsed result and the text sent to each stream.
struct Parsed {
    CommandLine line;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<std::string> words) {
    // argv[0] is the program name, so a test lists only the words after it. This insertion comes
    // before any c_str() is taken, since it moves the strings and would leave earlier pointers
    // dangling.
    words.insert(words.begin(), "escapade");
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    Parsed p{escapade::parseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
    // The streams are read once parsing is over, so both texts are complete.
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(Options, withoutWordsAreTheDefaults) {
    const Parsed p = parse({});
    ASSERT_FALSE(p.line.exitCode) << p.err;
    const escapade::Options& o = p.line.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
    // These options have no default value: unset stays distinguishable from any value given, and
    // the code that uses them chooses what to do then. A single one that is set fails the line.
    EXPECT_FALSE(o.scene || o.dataDir || o.script || o.record || o.replay || o.frames || o.width || o.height || o.ads ||
                 o.benchFrames);
    EXPECT_EQ(o.logLevel, platform::log::Level::info);
}

TEST(Options, takeEveryValueTheyAreGiven) {
    app_test::TempDir dir;
    // A script that does not exist is refused (see the missingScript case below), so this one is
    // really written. The TempDir must stay alive until parse() returns.
    const std::string script = (dir / "a.script").string();
    app_test::writeFile(script, "quit\n");
    const Parsed p =
        parse({"--headless", "--scene",  "Demo", "--data-dir",   "/tmp/d", "--seed",        "010",         "--dt",
               "0.02",       "--script", script, "--record",     "/tmp/r", "--frames",      "30",          "--width",
               "800",        "--height", "600",  "--fullscreen", "--ads",  "ready:skipped", "--log-level", "warning"});
    ASSERT_FALSE(p.line.exitCode) << p.err;
    const escapade::Options& o = p.line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    // Read as octal, "010" would give 8.
    EXPECT_EQ(o.seed, 10u) << "decimal, not octal";
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.script, script);
    EXPECT_EQ(o.record, "/tmp/r");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.ads, "ready:skipped");
    EXPECT_EQ(o.logLevel, platform::log::Level::warning);
}

TEST(Options, versionPrintsVersionCommitAndBuildType) {
    const Parsed p = parse({"--version"});
    EXPECT_EQ(p.line.exitCode, 0);
    // The text is matched only up to the commit, so whatever follows it can change without
    // breaking the test.
    EXPECT_THAT(p.out, HasSubstr(std::string("escapade ") + escapade::kVersion + " (commit " + escapade::kCommit));
    EXPECT_THAT(p.out, HasSubstr(escapade::kBuildType));
}

TEST(Options, helpListsEveryOption) {
    const Parsed p = parse({"--help"});
    EXPECT_EQ(p.line.exitCode, 0);
    // Each entry pairs the option with the placeholder for its value, so renaming a placeholder
    // fails too. A new option is covered only once it is added to this list.
    for (const char* option : {"--scene NAME", "--data-dir DIR", "--headless", "--seed N", "--dt S", "--script FILE",
                               "--record FILE", "--replay FILE", "--frames N", "--width PX", "--height PX",
                               "--fullscreen", "--ads MODE", "--log-level L", "--version", "--bench-frames N"}) {
        EXPECT_THAT(p.out, HasSubstr(option));
    }
}

// One refused command line. The label becomes part of the test name, so it must be unique and hold
// only letters, digits and underscores; message need only be a part of the error text.
struct BadCase {
    const char* label;
    std::vector<std::string> words;
    const char* message;
};

class OptionsRefuse : public testing::TestWithParam<BadCase> {};

TEST_P(OptionsRefuse, withTheProblemAndTheUsageAndStatusTwo) {
    const Parsed p = parse(GetParam().words);
    EXPECT_EQ(p.line.exitCode, 2);
    EXPECT_THAT(p.err, HasSubstr(GetParam().message));
    EXPECT_THAT(p.err, HasSubstr("Usage: escapade [OPTIONS]"));
    // Nothing may reach the normal output, so a caller that reads it never takes an error for a
    // result.
    EXPECT_EQ(p.out, "");
}

// Several cases sit on a limit: --dt takes values above 0 up to 1, so 0 and 2 fail, and nan fails
// although it is neither too low nor too high. --frames may be 0, while --width and --bench-frames
// start at 1. An ad outcome needs its "ready:" prefix, so plain "finished" is refused. The
// --replay case names a file from the source tree, so the refusal comes from combining it with
// --record and not from a missing file.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefuse,
    testing::Values(
        BadCase{"unknownOption", {"--bogus"}, "not expected: --bogus"},
        BadCase{"strayWord", {"Demo"}, "not expected: Demo"},
        BadCase{"negativeSeed", {"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
        BadCase{"zeroDt", {"--dt", "0"}, "--dt: expected seconds above 0 and at most 1, got \"0\""},
        BadCase{"longDt", {"--dt", "2"}, "--dt: expected seconds above 0 and at most 1"},
        BadCase{"nanDt", {"--dt", "nan"}, "--dt: expected seconds above 0 and at most 1"},
        BadCase{"negativeFrames", {"--frames", "-1"}, "--frames: expected a whole number from 0"},
        BadCase{"zeroWidth", {"--width", "0"}, "--width: expected a whole number from 1 to 16384"},
        BadCase{"unknownAdMode",
                {"--ads", "maybe"},
                "--ads: maybe not in {ready:finished,ready:skipped,ready:failed,none,random}"},
        BadCase{"adOutcomeWithoutFill", {"--ads", "finished"}, "--ads: finished not in {ready:finished"},
        BadCase{"unknownLogLevel", {"--log-level", "loud"}, "--log-level: loud not in {debug,info,warning,error,off}"},
        BadCase{"missingScript", {"--script", "/nonexistent/a.script"}, "/nonexistent/a.script"},
        BadCase{"missingValue", {"--scene"}, "--scene"},
        BadCase{"zeroBenchFrames", {"--bench-frames", "0"}, "--bench-frames: expected a whole number from 1"},
        BadCase{"replayWithRecord",
                {"--record", "/tmp/a", "--replay", ESCAPADE_SOURCE_DIR "/content/settings.json"},
                "excludes"},
        BadCase{"benchWithFrames", {"--bench-frames", "5", "--frames", "5"}, "excludes"},
        BadCase{"emptyDataDir", {"--data-dir", ""}, "--data-dir: expected a directory, got an empty path"},
        BadCase{"emptyRecording", {"--record", ""}, "--record: expected a file, got an empty path"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
