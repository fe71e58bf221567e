// The ad modes by name (--ads and "/ads/mode"), and the "ads" section of the settings.

#include "AdTestSupport.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform::ads_test {
namespace {

// Checks the mapping between ad mode names and AdMode values in both directions, and the reading
// of the "ads" settings into an AdConfig. adConfigFromSettings returns a config for good and bad
// input alike and reports refusals in the caller's list, so the tests look at both. A good section
// leaves the list empty; a bad value adds one message and leaves the default in place.
struct ModeCase {
    const char* name;
    AdMode mode;
};

class AdModeNames : public testing::TestWithParam<ModeCase> {};

TEST_P(AdModeNames, readAndWriteTheSameMode) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(parseAdMode(c.name), c.mode);
    EXPECT_EQ(adModeName(c.mode), c.name);
}

// The "none" mode still carries a video result, failed, which is the answer a video gives when
// nothing is filled.
INSTANTIATE_TEST_SUITE_P(Modes, AdModeNames,
                         testing::Values(ModeCase{"ready:finished", {AdFill::ready, VideoResult::finished}},
                                         ModeCase{"ready:skipped", {AdFill::ready, VideoResult::skipped}},
                                         ModeCase{"ready:failed", {AdFill::ready, VideoResult::failed}},
                                         ModeCase{"none", {AdFill::none, VideoResult::failed}},
                                         ModeCase{"random", {AdFill::random, VideoResult::finished}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter name, so "ready:finished" becomes "ready_finished".
                             std::replace(n.begin(), n.end(), ':', '_');
                             return n;
                         });

// Walks the list itself, so a name added there without parser support fails here. The table cases
// run under the Modes/ prefix, which keeps them apart from this plain suite of the same name.
TEST(AdModeNames, everyListedNameParses) {
    for (std::string_view name : kAdModeNames) {
        EXPECT_TRUE(parseAdMode(name).has_value()) << name;
    }
}

// Names match exactly: no trimming, no ignoring of case, no "ready" without its outcome, and no
// outcome after a mode that takes none.
TEST(AdModeNames, otherWordsAreNoMode) {
    for (const char* bad :
         {"", "finished", "ready", "ready:", "Ready:finished", "ready:finished ", "none:finished", "random:1"}) {
        EXPECT_FALSE(parseAdMode(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(AdSettings, theShippedSectionLoadsWithoutProblems) {
    // The macro must be a string literal, since it is joined to the path at compile time. If the
    // file cannot be opened, parse throws and the test fails.
    std::ifstream file(ESCAPADE_SOURCE_DIR "/content/settings.json");
    const nlohmann::json settings = nlohmann::json::parse(file);
    // This has to stop the test: operator[] on a const json object is undefined for a key that is
    // not there.
    ASSERT_TRUE(settings.contains("ads"));
    std::vector<std::string> problems;
    const AdConfig config = adConfigFromSettings(settings, problems);
    EXPECT_THAT(problems, testing::IsEmpty());
    // The shipped mode is pinned to a literal, while the values below are compared with the file
    // itself, so identifiers and length can be edited without touching this test.
    EXPECT_EQ(config.mode, (AdMode{AdFill::ready, VideoResult::finished}));
    EXPECT_EQ(config.appId, settings["ads"]["appId"].get<std::string>());
    EXPECT_EQ(config.videoPlacement, settings["ads"]["videoPlacement"].get<std::string>());
    EXPECT_FLOAT_EQ(config.videoSeconds, settings["ads"]["videoSeconds"].get<float>());
}

TEST(AdSettings, valuesOverTheDefaults) {
    std::vector<std::string> problems;
    // Every key gets a different value, so two fields read from each other's keys would show up.
    const AdConfig config = adConfigFromSettings(
        nlohmann::json::parse(R"({"ads": {"appId": "app-7", "interstitialUnit": "i-1", "menuBannerUnit": "m-1",
            "topBannerUnit": "t-1", "videoPlacement": "v-1", "homeLocation": "start", "mode": "none",
            "videoSeconds": 12.5}})"),
        problems);
    EXPECT_THAT(problems, testing::IsEmpty());
    EXPECT_EQ(config.appId, "app-7");
    EXPECT_EQ(config.interstitialUnit, "i-1");
    EXPECT_EQ(config.menuBannerUnit, "m-1");
    EXPECT_EQ(config.topBannerUnit, "t-1");
    EXPECT_EQ(config.videoPlacement, "v-1");
    EXPECT_EQ(config.homeLocation, "start");
    EXPECT_EQ(config.mode.fill, AdFill::none);
    EXPECT_FLOAT_EQ(config.videoSeconds, 12.5f);
}

// The problem text is matched as a substring, so a row may give just the part of the message it
// cares about.
struct BadSetting {
    const char* label;
    const char* json;
    const char* problem;
};

class AdSettingsRefuse : public testing::TestWithParam<BadSetting> {};

TEST_P(AdSettingsRefuse, keepTheDefaultAndNameTheKey) {
    std::vector<std::string> problems;
    const AdConfig config = adConfigFromSettings(nlohmann::json::parse(GetParam().json), problems);
    // Exactly one message is wanted per bad value, and the assertion also guards the index below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], testing::HasSubstr(GetParam().problem));
    // A default-constructed config is the reference, so these checks still hold if the defaults
    // change. The rows that spell out a fallback, such as "using 5", would need editing.
    const AdConfig defaults;
    EXPECT_EQ(config.appId, defaults.appId);
    EXPECT_EQ(config.mode, defaults.mode);
    EXPECT_FLOAT_EQ(config.videoSeconds, defaults.videoSeconds);
}

// Some rows pin the key and what was expected, others the fallback that is reported. The length
// must lie from 0.1 to 120 seconds, so 600 is refused outright and not cut down to 120.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsRefuse,
    testing::Values(BadSetting{"sectionNotAnObject", R"({"ads": [1]})",
                               "key \"/ads\": expected an object of ad settings, got an array"},
                    BadSetting{"idNotText", R"({"ads": {"appId": 7}})",
                               "key \"/ads/appId\": expected a non-empty identifier, got a number"},
                    BadSetting{"idEmpty", R"({"ads": {"appId": ""}})",
                               "key \"/ads/appId\": expected a non-empty identifier, got an empty string"},
                    BadSetting{"unknownMode", R"({"ads": {"mode": "always"}})",
                               "key \"/ads/mode\": expected one of ready:finished, ready:skipped, ready:failed, none, "
                               "random, got \"always\""},
                    BadSetting{"modeNotText", R"({"ads": {"mode": true}})", "got a boolean; using \"ready:finished\""},
                    BadSetting{"videoTooLong", R"({"ads": {"videoSeconds": 600}})",
                               "key \"/ads/videoSeconds\": expected seconds from 0.1 to 120, got 600"},
                    BadSetting{"videoNotANumber", R"({"ads": {"videoSeconds": "5"}})", "got a string; using 5"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace platform::ads_test
