/*
 * Checks how loadSettings builds one result from up to three layers: built-in defaults, the
 * content file over them and the user's file on top. It does not fail as a whole: what cannot be
 * used is left out, the layer below stays in force, and problems gets a text that names the file
 * and the place. The tests write both files into a temporary directory, load them, and compare the
 * typed values, the merged JSON document and the exact number of problems. The last test covers
 * makeSceneList, which sorts out which scenes can load.
 */
#include "AppTestSupport.hpp"

#include "platform/app/SceneList.hpp"
#include "platform/app/Settings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app_test::readFile;
using app_test::TempDir;
using app_test::writeFile;
using platform::loadSettings;
using platform::Settings;
using testing::ElementsAre;
using testing::HasSubstr;
using Names = std::vector<std::string>;

// Paths for both files in a fresh directory. Neither is created, so a test that writes only one of
// them leaves the other missing.
struct SettingsFiles {
    // Must stay the first member, because the initializers of the two paths use it and members are
    // initialized in this order.
    TempDir dir;
    std::filesystem::path content = dir / "content/settings.json";
    std::filesystem::path user = dir / "config/settings.json";
};

TEST(Settings, withNeitherFileAreTheBuiltInDefaultsAndSayTheContentFileIsMissing) {
    SettingsFiles f;
    const auto load = loadSettings(f.content, f.user);
    EXPECT_EQ(load.settings.scenes, Settings{}.scenes);
    EXPECT_EQ(load.settings.startScene, "Main");
    // Two files are missing but only one is reported: having no user file is a normal state,
    // having no content file is not.
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_THAT(load.problems[0], HasSubstr(f.content.string() + ": not found; using the built-in defaults"));
}

TEST(Settings, userValuesOverrideTheContentFileAndObjectsMergeKeyByKey) {
    SettingsFiles f;
    writeFile(f.content, R"({"scenes": ["A", "B"], "startScene": "A",
                            "keys": {"jump": "Space", "fire": "Mouse1"}, "volume": 0.8})");
    writeFile(f.user, R"({"startScene": "B", "keys": {"jump": "J"}})");
    const auto load = loadSettings(f.content, f.user);
    // The message after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    EXPECT_EQ(load.settings.scenes, (Names{"A", "B"}));
    EXPECT_EQ(load.settings.startScene, "B");
    EXPECT_EQ(load.settings.document["keys"]["jump"], "J");
    // Only "jump" is in the user's object. "fire" survives because objects are merged, where
    // replacing "keys" as a whole would lose it.
    EXPECT_EQ(load.settings.document["keys"]["fire"], "Mouse1");
    EXPECT_EQ(load.settings.document["volume"], 0.8);
}

TEST(Settings, aUserFileThatDoesNotParseIsReportedWithLineAndColumnAndLeftInPlace) {
    SettingsFiles f;
    writeFile(f.content, R"({"startScene": "A"})");
    const std::string broken = "{\n  \"startScene\": \"B\",\n  \"volume\": ,\n}\n";
    writeFile(f.user, broken);
    const auto load = loadSettings(f.content, f.user);
    EXPECT_EQ(load.settings.startScene, "A");
    ASSERT_EQ(load.problems.size(), 1u);
    // The place is where the value should start: in the third line the comma after "volume":
    // stands in column 13.
    EXPECT_THAT(load.problems[0], HasSubstr(f.user.string() + ":3:13: not valid JSON ("));
    EXPECT_THAT(load.problems[0], HasSubstr("ignored, using " + f.content.string()));
    // The player's file keeps its bytes, so a slip made by hand can still be corrected by hand.
    EXPECT_EQ(readFile(f.user), broken);
}

TEST(Settings, aContentFileThatDoesNotParseFallsBackToTheDefaultsAndStillAppliesTheUserFile) {
    SettingsFiles f;
    writeFile(f.content, "{\"scenes\": [\"A\"");
    writeFile(f.user, R"({"startScene": "Other"})");
    const auto load = loadSettings(f.content, f.user);
    EXPECT_EQ(load.settings.scenes, Settings{}.scenes);
    EXPECT_EQ(load.settings.startScene, "Other");
    ASSERT_EQ(load.problems.size(), 1u);
    // The text has 15 characters and stops inside the array, so the error is at column 16, one
    // past the end.
    EXPECT_THAT(load.problems[0], HasSubstr(f.content.string() + ":1:16: not valid JSON"));
    EXPECT_THAT(load.problems[0], HasSubstr("using the built-in defaults"));
}

// A user file with one value of the wrong type, and the text that must follow its path in the
// problem.
struct WrongTypeCase {
    const char* label;
    const char* user;
    const char* problem;
};

class SettingsWithAWrongType : public testing::TestWithParam<WrongTypeCase> {};

TEST_P(SettingsWithAWrongType, nameTheFileAndKeyAndKeepTheValueBelow) {
    SettingsFiles f;
    // Every key that a case gets wrong has a good value here. "B" is neither the built-in start
    // scene nor the first scene of the list, so finding it again proves that the content file's
    // value was kept.
    writeFile(f.content, R"({"scenes": ["A", "B"], "startScene": "B", "audio": {"master": 0.5},
                            "controls": {"invertY": true}, "video": {"quality": 1}})");
    writeFile(f.user, GetParam().user);
    const auto load = loadSettings(f.content, f.user);
    EXPECT_EQ(load.settings.scenes, (Names{"A", "B"}));
    EXPECT_EQ(load.settings.startScene, "B");
    // Exactly one problem for each case: the bad key is reported once, and the default of a lower
    // layer adds no second message.
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_THAT(load.problems[0], HasSubstr(f.user.string() + ": " + GetParam().problem));
    EXPECT_THAT(load.problems[0], HasSubstr("using the value from " + f.content.string()));
    EXPECT_FALSE(load.settings.document.contains("broken")) << "only known keys are checked";
    EXPECT_EQ(load.settings.document["audio"]["master"], 0.5);
    EXPECT_EQ(load.settings.document["controls"]["invertY"], true);
    EXPECT_EQ(load.settings.document["video"]["quality"], 1);
}

// A nested key is named by its path, such as audio/master, and positions in an array count from 0,
// so the 3 in ["A", 3] is at position 1. Types are not converted: 1 is no boolean, and 1.5 is a
// number but not a whole one. When a section such as "audio" is itself of the wrong type, the
// section is named and not a key within it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWithAWrongType,
    testing::Values(WrongTypeCase{"scenesNumber", R"({"scenes": 5})",
                                  "key \"scenes\": expected an array of scene names, got a number"},
                    WrongTypeCase{"sceneNotAName", R"({"scenes": ["A", 3]})",
                                  "key \"scenes\": expected an array of scene names, "
                                  "got a number at position 1"},
                    WrongTypeCase{"sceneEmptyName", R"({"scenes": [""]})",
                                  "key \"scenes\": expected an array of scene names, got an empty name at position 0"},
                    WrongTypeCase{"startSceneNumber", R"({"startScene": 7})",
                                  "key \"startScene\": expected a scene name, got a number"},
                    WrongTypeCase{"startSceneList", R"({"startScene": ["A"]})",
                                  "key \"startScene\": expected a scene name, got an array of 1"},
                    WrongTypeCase{"audioText", R"({"audio": "loud"})",
                                  "key \"audio\": expected an object of settings, got a string"},
                    WrongTypeCase{"masterText", R"({"audio": {"master": "loud", "music": 0.2}})",
                                  "key \"audio/master\": expected a number, got a string"},
                    WrongTypeCase{"invertYNumber", R"({"controls": {"invertY": 1}})",
                                  "key \"controls/invertY\": expected true or false, got a number"},
                    WrongTypeCase{"videoList", R"({"video": [2]})",
                                  "key \"video\": expected an object of settings, got an array of 1"},
                    WrongTypeCase{"qualityFraction", R"({"video": {"quality": 1.5}})",
                                  "key \"video/quality\": expected a whole number, got a number"}),
    [](const auto& info) { return std::string(info.param.label); });

// A user file that breaks a limit of the reader. The text is a std::string because one case builds
// it at run time.
struct UnreadableCase {
    const char* label;
    std::string text;
    const char* problem;
};

class SettingsBeyondTheLimits : public testing::TestWithParam<UnreadableCase> {};

TEST_P(SettingsBeyondTheLimits, areAWarningNamingThePlaceAndTheValuesBelowStay) {
    SettingsFiles f;
    writeFile(f.content, R"({"startScene": "A"})");
    writeFile(f.user, GetParam().text);
    const auto load = loadSettings(f.content, f.user);
    // Each user text sets startScene to "B" before the place that breaks the limit. Getting "A"
    // shows that the whole file is dropped and not just the part from there on.
    EXPECT_EQ(load.settings.startScene, "A");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_THAT(load.problems[0], HasSubstr(f.user.string() + GetParam().problem));
    EXPECT_THAT(load.problems[0], HasSubstr("ignored, using " + f.content.string()));
}

std::string deeplyNested(int depth) {
    std::string text = "{\"startScene\": \"B\", \"deep\": ";
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\": ";
    }
    text += "0";
    // One brace closes each nested object and one more the outer object. A depth of 1 gives
    // {"startScene": "B", "deep": {"a": 0}}.
    text.append(static_cast<std::size_t>(depth) + 1, '}');
    return text;
}

// The outer object is level 1 and its text before the nesting takes 28 columns; each further level
// takes 6. Level 65 is the 64th nested brace, at column 28 + 63 * 6 + 1 = 407, so reading stops
// there however deep the text goes on. In the other case 1e400 is valid JSON but beyond the
// largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBeyondTheLimits,
    testing::Values(UnreadableCase{"deepNesting", deeplyNested(100000), ":1:407: nested deeper than 64 levels"},
                    UnreadableCase{"numberBeyondDouble", "{\"startScene\": \"B\",\n \"volume\": 1e400}",
                                   ":2:12: the number 1e400 is too large"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Settings, aFileThatIsNotAnObjectIsIgnored) {
    SettingsFiles f;
    writeFile(f.content, R"({"startScene": "A"})");
    // Valid JSON, but an array has no keys to merge, so the file is ignored as a whole.
    writeFile(f.user, R"(["B"])");
    const auto load = loadSettings(f.content, f.user);
    EXPECT_EQ(load.settings.startScene, "A");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_THAT(load.problems[0], HasSubstr("expected an object of settings, got an array of 1; ignored"));
}

TEST(Settings, theShippedFileLoadsCleanlyWithTheTitleScenesFirst) {
    const std::filesystem::path shipped = std::filesystem::path(ESCAPADE_SOURCE_DIR) / "content/settings.json";
    // The user path does not exist, so the result comes from the shipped file alone and a player's
    // own settings cannot affect it.
    const auto load = loadSettings(shipped, "/nonexistent/settings.json");
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    const Names& s = load.settings.scenes;
    // Fatal, because the next line takes seven names from the front and must not run past the end
    // of a shorter list.
    ASSERT_GE(s.size(), 7u);
    EXPECT_EQ(Names(s.begin(), s.begin() + 7),
              (Names{"TitleSelect", "Title1", "Title2", "Title3", "Title4", "Title5", "Main"}));
    EXPECT_EQ(load.settings.startScene, "Main");
    // A broken shipped file then changes nothing.
    EXPECT_EQ(s, Settings{}.scenes);
}

// ---- which scenes can load -----------------------------------------------------------------

TEST(SceneList, keepsTheWholeBuildOrderMarksEntriesWithoutFilesAndAddsTheOtherFilesSorted) {
    // The first list is the build order, the second the scenes that have files. "park" has no
    // file, so it is marked missing but keeps its place in the build order. "Zoo" and "Demo" are
    // only in the second list and become extra, sorted although "Zoo" was given first.
    const auto list = platform::makeSceneList({"Title", "park", "Main"}, {"Zoo", "Main", "Demo", "Title"});
    EXPECT_THAT(list.buildOrder, ElementsAre("Title", "park", "Main"));
    EXPECT_THAT(list.extra, ElementsAre("Demo", "Zoo"));
    EXPECT_THAT(list.missing, ElementsAre("park"));
}

} // namespace
