/*
 * Checks how settings are read, stored and reported, and how the game is told to quit, by calling
 * AppServices directly. The settings tests build it with withFile, whose in-memory settings are
 * independent of the player's file on disk, so a test can tell which of the two a call changed.
 * Reads return the caller's fallback when the pointer leads nowhere useful, while writes go to
 * memory and, where possible, to the file. The other tests collect the events text, run a short
 * game loop that a behaviour ends, and install a fullscreen hook.
 */
#include "../../app/AppTestSupport.hpp"

#include "platform/app/AppServices.hpp"
#include "platform/app/GameLoop.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>

namespace {

using app_test::readFile;
using app_test::TempDir;
using app_test::writeFile;
using platform::AppServices;
using platform::AppServicesConfig;
using testing::HasSubstr;

// The settings are the same whatever path is given, and the file itself is neither read nor
// written here. The values are picked for their types: an integer where a float is read, a
// fraction where an int is read, and a string where a number is read.
AppServicesConfig withFile(const std::filesystem::path& file = {}) {
    AppServicesConfig config;
    config.settings = nlohmann::json::parse(R"({"audio": {"master": 0.5, "music": 1}, "controls": {"invertY": true},
                                     "video": {"fieldOfView": 72.6}, "links": {"appStore": "https://example.org/app"},
                                     "broken": "text"})");
    config.userFile = file;
    return config;
}

// Where a stored value is expected, the fallback passed in differs from it, so the fallback cannot
// be mistaken for a successful read. The failing reads likewise expect a result that no conversion
// of the stored value would give: 0.5 taken as a flag would be true, not false.
TEST(AppServices, readsSettingsByPointerAndFallsBackOnMissingWrongTypeAndMalformedPointers) {
    AppServices app(withFile());
    EXPECT_FLOAT_EQ(app.settingFloat("/audio/master", 9.0f), 0.5f);
    EXPECT_FLOAT_EQ(app.settingFloat("/audio/music", 9.0f), 1.0f); // an integer serves a float
    // 72.6 becomes 73; cutting off the fraction would give 72.
    EXPECT_EQ(app.settingInt("/video/fieldOfView", 0), 73);        // rounded
    EXPECT_TRUE(app.settingBool("/controls/invertY", false));
    EXPECT_EQ(app.settingString("/links/appStore", "none"), "https://example.org/app");
    EXPECT_FLOAT_EQ(app.settingFloat("/audio/effects", 0.25f), 0.25f); // missing
    EXPECT_FLOAT_EQ(app.settingFloat("/broken", 0.25f), 0.25f);        // a string is no number
    EXPECT_FALSE(app.settingBool("/audio/master", false));             // a number is no flag
    EXPECT_EQ(app.settingString("/audio/master", "none"), "none");     // nor a string
    // The JSON library throws on a pointer without a leading slash, so settingInt has to turn that
    // failure into the fallback instead of letting it escape.
    EXPECT_EQ(app.settingInt("audio/master", 4), 4);                   // no leading slash
    EXPECT_EQ(app.settingInt("/audio/master/deeper", 4), 4);           // below a number
}

// The file says master is 0.3 and memory says 0.5. Writing the whole of memory out would therefore
// show at once, as a changed master or as the controls and links keys the player never had.
TEST(AppServices, storeSettingWritesOnlyThePlayersOverridesAndKeepsTheirOtherKeys) {
    app_test::initTestLog(false);
    TempDir dir;
    const auto file = dir / "config/escapade/settings.json";
    writeFile(file, R"({"startScene": "Menu", "audio": {"master": 0.3}})");
    AppServices app(withFile(file));
    ASSERT_TRUE(app.storeSetting("/audio/music", 0.25));
    // The file has no video object yet, so the parent has to be created along with the value, and
    // this second write has to keep the music value from the first.
    ASSERT_TRUE(app.storeSetting("/video/fullscreen", true));
    EXPECT_FLOAT_EQ(app.settingFloat("/audio/music", 1.0f), 0.25f);
    EXPECT_TRUE(app.settingBool("/video/fullscreen", false));
    // Comparing parsed JSON leaves key order and spacing free to change.
    const auto written = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(written, nlohmann::json::parse(R"({"startScene": "Menu", "audio": {"master": 0.3, "music": 0.25},
                                                 "video": {"fullscreen": true}})"));
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    app_test::initTestLog(true);
}

// Neither folder in the path exists beforehand, so storing has to create them. Memory also holds
// controls/invertY, yet only the key that was stored reaches the new file.
TEST(AppServices, storeSettingCreatesTheFileWhenThePlayerHasNone) {
    TempDir dir;
    const auto file = dir / "fresh/escapade/settings.json";
    AppServices app(withFile(file));
    ASSERT_TRUE(app.storeSetting("/controls/mouseSensitivity", 2.5));
    EXPECT_EQ(nlohmann::json::parse(readFile(file)),
              nlohmann::json::parse(R"({"controls": {"mouseSensitivity": 2.5}})"));
}

// Renaming a finished file onto the link's own path would replace the link with a plain file and
// leave its target stale. The write therefore has to land on the file the link points to.
TEST(AppServices, storeSettingWritesThroughASymlinkedFileAndKeepsTheLink) {
    TempDir dir;
    const auto kept = dir / "dotfiles/escapade-settings.json";
    const auto link = dir / "config/escapade/settings.json";
    writeFile(kept, R"({"audio": {"master": 0.3}})");
    // create_symlink does not make missing folders.
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(kept, link);
    AppServices app(withFile(link));
    ASSERT_TRUE(app.storeSetting("/audio/music", 0.25));
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link is still a link";
    EXPECT_EQ(nlohmann::json::parse(readFile(kept)),
              nlohmann::json::parse(R"({"audio": {"master": 0.3, "music": 0.25}})"));
}

// A file that does not parse cannot be merged with the change, and replacing it would lose what
// the player wrote. The false result means not saved; the new value still counts for this run, so
// music reads 0.1 and not the 1 it started with.
TEST(AppServices, aBrokenPlayerFileIsLeftAsItIsAndTheChangeStaysInMemory) {
    TempDir dir;
    const auto file = dir / "settings.json";
    const std::string broken = "{\"audio\": ,}";
    writeFile(file, broken);
    std::vector<std::string> lines;
    // The callback holds a reference to lines, so lines is declared first and outlives the
    // subscription. The text is copied because a string_view does not own its characters.
    platform::log::Subscription watch([&](platform::log::Level, std::string_view text) { lines.emplace_back(text); });
    app_test::initTestLog(false);
    AppServices app(withFile(file));
    EXPECT_FALSE(app.storeSetting("/audio/music", 0.1));
    app_test::initTestLog(true);
    EXPECT_EQ(readFile(file), broken);
    EXPECT_FLOAT_EQ(app.settingFloat("/audio/music", 1.0f), 0.1f);
    // Loading and storing together produce a single line, and it names the file so that the player
    // can find it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(file.string()));
}

// Two kinds of failure both return false but differ in memory. A path that cannot be used changes
// nothing, while a good path whose file cannot be written still takes effect for the running game.
TEST(AppServices, storeSettingRefusesUnusablePathsAndUnwritableFolders) {
    TempDir dir;
    const auto locked = dir / "locked";
    std::filesystem::create_directories(locked);
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    chmod(locked.c_str(), 0500);
    app_test::initTestLog(false);
    AppServices app(withFile(locked / "settings.json"));
    EXPECT_FALSE(app.storeSetting("", 1));               // the whole document
    EXPECT_FALSE(app.storeSetting("audio", 1));          // not a pointer
    EXPECT_FALSE(app.storeSetting("/broken/deeper", 1)); // below a string
    // The refused write must not have replaced the string with an object to make room for the
    // deeper key.
    EXPECT_EQ(app.settingString("/broken", ""), "text");
    if (geteuid() != 0) { // root writes anywhere
        EXPECT_FALSE(app.storeSetting("/audio/music", 0.5));
        EXPECT_FLOAT_EQ(app.settingFloat("/audio/music", 1.0f), 0.5f);
    }
    app_test::initTestLog(true);
    chmod(locked.c_str(), 0700);
}

// The full text of the stream is compared at the end, so a refused address that printed anything
// would fail the test as surely as a missing one.
TEST(AppServices, openUrlPrintsTheEventForWebAddressesAndRefusesEverythingElse) {
    std::ostringstream events;
    AppServicesConfig config;
    config.events = &events;
    AppServices app(std::move(config));
    app_test::initTestLog(false);
    // The list covers other schemes, a missing host, a space inside or in front, and a scheme that
    // merely begins like https. The newline case matters because events are one per line: the text
    // after it would read as a separate quit event.
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:///path", "https://example.org/a b",
          "https://example.org/\nquit", "ftp://example.org", " https://example.org", "", "HTTPS://", "HTTPX://a"}) {
        app.openUrl(refused);
    }
    app.openUrl("https://example.org/privacy?x=1");
    app.openUrl("http://example.org");
    // Schemes are case-insensitive.
    app.openUrl("HTTPS://example.org/A");
    app.openUrl("Http://example.org");
    app_test::initTestLog(true);
    // The scheme is matched without regard to case but printed as it was given.
    EXPECT_EQ(events.str(), "url https://example.org/privacy?x=1\nurl http://example.org\nurl HTTPS://example.org/A\n"
                            "url Http://example.org\n");
}

// Quits on the frame it counts to.
class QuitAfter final : public platform::Behaviour {
public:
    // Static because the object is made inside the loader, where the test keeps no reference to
    // it. The test has to reset it before each run.
    static inline int updates = 0;
    void update() override {
        // The world must already hold an AppServices when the count reaches 3, as the result of
        // the lookup is used directly.
        if (++updates == 3) {
            world().system<AppServices>()->quit();
        }
    }
};

TEST(AppServices, quitEndsTheFrameLoopAfterThatFrame) {
    std::ostringstream out;
    std::ostringstream err;
    QuitAfter::updates = 0;
    platform::GameLoopConfig config;
    config.frames = 100;
    config.scenes.buildOrder = {"Room"};
    config.startScene = "Room";
    config.out = &out;
    config.err = &err;
    // The loop creates its own world, so this hook is where the system that QuitAfter looks up
    // gets added.
    config.prepareWorld = [](platform::World& world) { world.addSystem(std::make_unique<AppServices>()); };
    config.loader = [](platform::World& world, const std::string&, std::vector<platform::GameObject*>& roots,
                       std::string&) {
        // The loader only builds the object and hands it back through roots; it does not wake it
        // itself.
        platform::GameObject& o = world.createDormant("Quitter", nullptr);
        o.add<QuitAfter>();
        roots.push_back(&o);
        return true;
    };
    // Quitting is a normal end, so the loop returns 0; the error text is shown if it does not.
    EXPECT_EQ(platform::runGameLoop(std::move(config)), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("scene Room\n"));
    EXPECT_THAT(out.str(), testing::EndsWith("quit\n"));
    EXPECT_EQ(QuitAfter::updates, 3); // not the 100 frames asked for
}

// The result of applyFullscreen tells whether there was a hook to pass the request to: false
// before one is set, true after.
TEST(AppServices, backgroundAndFullscreenAreReportedThroughTheirHooks) {
    AppServices app;
    EXPECT_FALSE(app.inBackground());
    app.setInBackground(true);
    EXPECT_TRUE(app.inBackground());
    EXPECT_FALSE(app.applyFullscreen(true)); // no window
    bool asked = false;
    app.setFullscreenHook([&asked](bool on) { asked = on; });
    EXPECT_TRUE(app.applyFullscreen(true));
    EXPECT_TRUE(asked);
}

} // namespace
