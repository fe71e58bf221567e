/*
 * Covers objects that live across scene changes, the button that steps the music choice, and the
 * loading screen's pick of the next scene. Tests put keys into a MenuWorld, then press a
 * registered operation by name or run frames, and read back keys, active flags and the scene name.
 * A load asked for with loadScene gets a frame before its effect is checked. The two parameterised
 * suites pair one stored state with the result it must lead to.
 */
#include "MenuTestSupport.hpp"

#include "menus/Loading.hpp"
#include "menus/Music.hpp"
#include "menus/SelectMus.hpp"
#include "menus/appquit.hpp"
#include "platform/app/AppServices.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

using menus_test::MenuWorld;
namespace keys = game::keys;

TEST(AppQuit, quitsOnTheFirstFrameAfterTheAppWentToTheBackground) {
    MenuWorld w;
    auto& app = w.world.addSystem(std::make_unique<platform::AppServices>());
    auto& watcher = w.make<game::appquit>("appquit", "AppQuit");
    w.frame();
    // False is the notice of coming back to the foreground, so the frame after it must not end the
    // run.
    w.world.dispatchApplicationPause(false);
    w.frame();
    EXPECT_FALSE(app.quitRequested());
    w.world.dispatchApplicationPause(true);
    EXPECT_TRUE(watcher.forceExit);
    EXPECT_FALSE(app.quitRequested()); // not inside the notice, on the next frame
    w.frame();
    EXPECT_TRUE(app.quitRequested());
}

TEST(AppQuit, keepsOneWatcherAcrossScenes) {
    MenuWorld w;
    auto& first = w.make<game::appquit>("appquit", "AppQuit");
    const auto kept = platform::Handle<platform::GameObject>(&first.gameObject());
    EXPECT_TRUE(first.gameObject().keptAcrossLoads());
    w.make<game::appquit>("appquit", "AppQuit2");
    // No frame runs between making the second watcher and this lookup, so the duplicate must drop
    // out of find at once.
    EXPECT_EQ(w.world.find("AppQuit2"), nullptr);
    w.world.scenes().loadScene("Menu");
    w.frame();
    EXPECT_TRUE(kept.alive());
}

TEST(MenuMusic, oneKeptObjectAcrossMenusThatGoesWhenLoadingStarts) {
    MenuWorld w;
    EXPECT_TRUE(w.world.loadSceneNow("Main"));
    auto& music = w.make<game::Music>("Music", "Music");
    const auto kept = platform::Handle<platform::GameObject>(&music.gameObject());
    w.frame();
    w.world.scenes().loadScene("Menu");
    w.frame();
    w.make<game::Music>("Music", "SecondMusic");
    EXPECT_EQ(w.world.find("SecondMusic"), nullptr);
    w.frame();
    EXPECT_TRUE(kept.alive());
    w.world.scenes().loadScene("Loading");
    w.frame();
    w.frame();
    EXPECT_FALSE(kept.alive());
}

// SelectTrack from a stored value: the stored result and which of the four objects is shown.
struct TrackCase {
    std::int32_t stored;
    std::int32_t after;
    int shown; // 0..2 a track, 3 no music, -1 as before
};

std::ostream& operator<<(std::ostream& out, const TrackCase& c) {
    return out << "MusicTrack " << c.stored;
}

struct MusicChoice : MenuWorld {
    game::SelectMus* choice = nullptr;
    std::array<platform::GameObject*, 4> objects{};

    // All four objects start hidden, so one found active was shown by the code under test. The
    // fourth stays out of Tracks and becomes noaudio, which makes an index here equal the stored
    // choice.
    MusicChoice() {
        choice = &make<game::SelectMus>("SelectMus", "Music");
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i] = &world.createObject("Choice" + std::to_string(i));
            objects[i]->setActive(false);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            choice->Tracks.emplace_back(objects[i]);
        }
        choice->noaudio = platform::Handle<platform::GameObject>(objects[3]);
    }
    // Looks at all four without stopping at the first, so a second active object fails the test;
    // -1 means none is active.
    int shown() const {
        int which = -1;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->activeSelf()) {
                EXPECT_EQ(which, -1) << "two choices shown";
                which = static_cast<int>(i);
            }
        }
        return which;
    }
};

class SelectTrack : public testing::TestWithParam<TrackCase> {};

// No frame runs, so the press alone decides what is shown: a stored 2 becomes 3 and shows the
// no-music object, a stored 3 wraps to 0 and shows the first track.
TEST_P(SelectTrack, storesTheNextChoiceAndShowsExactlyItsObject) {
    const TrackCase& c = GetParam();
    MusicChoice m;
    m.set(keys::MusicTrack, c.stored);
    m.press(m.choice->gameObject(), "SelectMus", "SelectTrack");
    EXPECT_EQ(m.key(keys::MusicTrack), c.after);
    EXPECT_EQ(m.shown(), c.shown);
}

// INT_MAX must go to 0 without one being added, which would overflow; -1 steps up to 0, already a
// valid choice, so its track shows.
INSTANTIATE_TEST_SUITE_P(Stored, SelectTrack,
                         testing::Values(TrackCase{0, 1, 1}, TrackCase{1, 2, 2}, TrackCase{2, 3, 3}, TrackCase{3, 0, 0},
                                         TrackCase{4, 0, 0}, TrackCase{INT_MAX, 0, 0},
                                         // Below 0 counts up towards the choices, showing none meanwhile.
                                         TrackCase{-5, -4, -1}, TrackCase{-1, 0, 0}));

TEST(SelectTrack, fourPressesFromTheFirstTrackComeBackToIt) {
    MusicChoice m;
    m.frame(); // start shows the stored choice
    EXPECT_EQ(m.shown(), 0);
    int seen[4] = {};
    for (int i = 0; i < 4; ++i) {
        m.press(m.choice->gameObject(), "SelectMus", "SelectTrack");
        seen[i] = m.shown();
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 3);
    EXPECT_EQ(seen[3], 0);
}

TEST(SelectTrack, aChoiceListShorterThanThreeSkipsTheMissingTracks) {
    MenuWorld w;
    auto& choice = w.make<game::SelectMus>("SelectMus", "Music");
    platform::GameObject& only = w.world.createObject("Only");
    choice.Tracks.emplace_back(&only);
    w.set(keys::MusicTrack, 1);
    w.frame();
    // A new object starts active, so finding it off shows that the one listed track is hidden even
    // though the stored 1 lies past the list's end.
    EXPECT_FALSE(only.activeSelf());
    w.press(choice.gameObject(), "SelectMus", "SelectTrack");
    EXPECT_EQ(w.key(keys::MusicTrack), 2);
}

// The loading screen after its wait: where each stored map and exit flag lead.
struct LoadCase {
    std::int32_t map;
    std::int32_t exitMenu;
    const char* scene;
};

class LoadingScreen : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadingScreen, opensTheStoredMapOrTheMenuAfterTwoSeconds) {
    const LoadCase& c = GetParam();
    MenuWorld w;
    EXPECT_TRUE(w.world.loadSceneNow("Loading"));
    w.set(keys::Map, c.map);
    w.set(keys::ExitMenu, c.exitMenu);
    w.make<game::Loading>("Loading", "Loader");
    for (int i = 0; i < 110; ++i) { // 1.83 s
        w.frame();
    }
    EXPECT_EQ(w.scene(), "Loading");
    // At 60 frames a second this makes 130 frames in all, about 2.17 s, so the two checks sit on
    // either side of the two-second mark with room for rounding.
    for (int i = 0; i < 20; ++i) {
        w.frame();
    }
    EXPECT_EQ(w.scene(), c.scene);
}

// An exit flag of 1 leads to the menu but 2 does not: map 3 still opens. The map's range counts
// first, so map -1 stays on the loading screen despite a flag of 1.
INSTANTIATE_TEST_SUITE_P(Keys, LoadingScreen,
                         testing::Values(LoadCase{0, 0, "park"}, LoadCase{1, 0, "housefirst"}, LoadCase{2, 0, "house1"},
                                         LoadCase{3, 0, "super"}, LoadCase{4, 0, "gym"}, LoadCase{5, 0, "mansion"},
                                         LoadCase{2, 1, "Menu"}, LoadCase{5, 1, "Menu"}, LoadCase{3, 2, "super"},
                                         // Outside 0 to 5 the screen stays, even when leaving a level.
                                         LoadCase{6, 0, "Loading"}, LoadCase{-1, 1, "Loading"},
                                         LoadCase{INT_MIN, 0, "Loading"}));

} // namespace
