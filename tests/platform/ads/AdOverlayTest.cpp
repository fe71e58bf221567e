// In the window the services draw above the whole UI: a full-screen advert with its countdown and
// close button takes every click while it shows, and shown banners are strips at the top.

#include "../ui/UiTestSupport.hpp"
#include "AdTestSupport.hpp"
#include "AllocationCounter.hpp"

#include "platform/ui/Gui.hpp"

namespace platform::ads_test {
namespace {

using ui_test::Counter;
using ui_test::kDt;

/// Draws one immediate GUI button each pass, as game code may.
class GameGuiButton : public Behaviour {
public:
    int clicks = 0;
    void onGUI() override {
        // In an immediate GUI this one call both draws the button and reports its click, so in a
        // frame where onGUI is not run the button does not exist at all.
        if (gui::button(Rect{10, 600, 100, 40}, "Game")) {
            ++clicks;
        }
    }
};

// Members are built in the order declared, and that order matters: the ad config takes the address
// of events, and the Play button takes hits. The ads member is only a reference, since the world
// is given ownership of the services.
struct OverlayWorld : ui_test::UiWorld {
    std::ostringstream events;
    AdServices& ads = world.addSystem(std::make_unique<AdServices>([this] {
        AdConfig c = configFor("ready:finished", &events, true);
        // One second, so a video runs out after 60 frames and the tests can count to its end.
        c.videoSeconds = 1.0f;
        return c;
    }()));
    Counter& hits = counter();
    UiButton& play = button(pixelCanvas().gameObject(), "Play", {0, 0}, {200, 80}, hits);

    std::string placement() const { return ads.config().videoPlacement; }
    // Searches what the last frame drew for a text equal to the whole string, so a test must step
    // a frame after a change before asking.
    bool drawn(std::string_view text) const {
        const DrawList& list = ui.drawList();
        for (const DrawText& t : list.texts()) {
            if (list.joinedText(t) == text) {
                return true;
            }
        }
        return false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
        }
    }
};

TEST(AdOverlay, aVideoPlaysToItsEndAndThenFinishes) {
    OverlayWorld w;
    std::optional<VideoResult> heard;
    w.ads.videos().show(w.placement(), [&](VideoResult r) { heard = r; });
    w.frames(1);
    EXPECT_TRUE(w.ads.coversScreen());
    EXPECT_TRUE(w.drawn("Rewarded video"));
    EXPECT_TRUE(w.drawn("Reward in 1 s"));
    // With the frame above this makes 59, one short of the video's second. The two frames that
    // follow bring it to 61, leaving one to spare.
    w.frames(58);
    EXPECT_FALSE(heard) << "a second of 60 frames has not passed";
    w.frames(2);
    EXPECT_EQ(heard, VideoResult::finished);
    EXPECT_FALSE(w.ads.coversScreen());
    w.frames(1);
    EXPECT_FALSE(w.drawn("Rewarded video"));
    EXPECT_THAT(lines(w.events), testing::ElementsAre("ad video show", "ad video finished"));
}

TEST(AdOverlay, aVideoPlaysOnWhileTheGameIsPaused) {
    OverlayWorld w;
    // At time scale 0 scaled time stands still, so the countdown has to run on unscaled time to
    // end within 62 frames.
    w.world.clock().setTimeScale(0.0f);
    std::optional<VideoResult> heard;
    w.ads.videos().show(w.placement(), [&](VideoResult r) { heard = r; });
    w.frames(62);
    EXPECT_EQ(heard, VideoResult::finished);
}

TEST(AdOverlay, closingAVideoEarlySkipsIt) {
    OverlayWorld w;
    std::optional<VideoResult> heard;
    w.ads.videos().show(w.placement(), [&](VideoResult r) { heard = r; });
    w.frames(1);
    // The close button can be clicked only once the advert has been drawn, hence the frame before.
    // Three frames in all are far from the video's 60, so skipped can come only from the click.
    ASSERT_EQ(w.ui.clickObject(AdServices::kCloseLabel), ClickResult::clicked);
    w.frames(2);
    EXPECT_EQ(heard, VideoResult::skipped);
    EXPECT_FALSE(w.ads.coversScreen());
}

TEST(AdOverlay, theButtonsBelowTakeNoClicksWhileItShows) {
    OverlayWorld w;
    GameGuiButton& gameGui = w.world.createObject("GameGui").add<GameGuiButton>();
    w.frames(1);
    ASSERT_TRUE(w.ui.findClickable("Game"));
    // The inner function runs first and hands over a loaded interstitial; showing one that is not
    // loaded would do nothing.
    w.ads.sdk().showInterstitial([&] {
        const AdInterstitial i = w.ads.sdk().createInterstitial("unit");
        w.ads.sdk().loadInterstitial(i);
        return i;
    }());
    w.frames(1);
    // The two buttons are blocked in different ways: Play still exists and is reported as covered,
    // while the immediate button is not found at all.
    EXPECT_EQ(w.ui.clickObject("Play"), ClickResult::covered);
    EXPECT_FALSE(w.ui.findClickable("Game")) << "the game's GUI is not drawn under the advert";
    // The same point reaches Play once the advert is closed, which proves that the zero hits here
    // come from the cover and not from a missed aim.
    w.pointerClick({640, 360});
    w.frames(1);
    EXPECT_EQ(w.hits.hits, 0);
    EXPECT_EQ(gameGui.clicks, 0);

    // An interstitial waits for its close button; then the game takes clicks again.
    w.frames(600);
    EXPECT_TRUE(w.ads.coversScreen());
    ASSERT_EQ(w.ui.clickObject(AdServices::kCloseLabel), ClickResult::clicked);
    w.frames(2);
    EXPECT_FALSE(w.ads.coversScreen());
    w.pointerClick({640, 360});
    EXPECT_EQ(w.hits.hits, 1);
}

TEST(AdOverlay, fullScreenAdvertsShowOneAfterTheOther) {
    OverlayWorld w;
    w.ads.network().cache("home-screen");
    w.ads.network().show("home-screen");
    std::optional<VideoResult> heard;
    w.ads.videos().show(w.placement(), [&](VideoResult r) { heard = r; });
    // Twice the video's length passes behind the interstitial, so its countdown must start when
    // its turn comes and not when show is called.
    w.frames(120);
    EXPECT_FALSE(heard) << "the video waits behind the interstitial";
    EXPECT_TRUE(w.drawn("Advertisement"));
    ASSERT_EQ(w.ui.clickObject(AdServices::kCloseLabel), ClickResult::clicked);
    w.frames(2);
    EXPECT_TRUE(w.drawn("Rewarded video"));
    w.frames(61);
    EXPECT_EQ(heard, VideoResult::finished);
}

TEST(AdOverlay, aShownBannerIsAStripAtTheTopThatCoversNothing) {
    OverlayWorld w;
    const AdBannerView view = w.ads.sdk().createTopBanner("unit-b");
    w.ads.sdk().loadBanner(view);
    w.frames(1);
    EXPECT_FALSE(w.drawn("Advertisement"));
    w.ads.sdk().showBanner(view);
    w.frames(1);
    EXPECT_TRUE(w.drawn("Advertisement"));
    const DrawList& list = w.ui.drawList();
    // The strip is found by its shape, 320 by 50 at the top edge. Centred on a 1280 wide screen it
    // starts at (1280 - 320) / 2 = 480.
    const auto strip = std::find_if(list.rects().begin(), list.rects().end(), [](const DrawRect& r) {
        return r.rect.y == 0.0f && r.rect.height == 50.0f && r.rect.width == 320.0f;
    });
    ASSERT_NE(strip, list.rects().end());
    EXPECT_FLOAT_EQ(strip->rect.x, (1280.0f - 320.0f) / 2.0f);
    EXPECT_FALSE(w.ads.coversScreen());
    EXPECT_EQ(w.ui.clickObject("Play"), ClickResult::clicked);
    w.ads.sdk().destroyBanner(view);
    w.frames(1);
    EXPECT_FALSE(w.drawn("Advertisement"));
}

TEST(AdOverlay, aCountingDownVideoAllocatesNothingPerFrame) {
    OverlayWorld w;
    w.ads.videos().show(w.placement(), [](VideoResult) {});
    // The first frames may allocate while buffers grow, so they stay outside the count. 5 + 30 =
    // 35 frames is under the video's 60, and the last check confirms that it was still showing
    // while counted.
    w.frames(5);
    const long before = ::platform::test::allocationCount();
    w.frames(30);
    EXPECT_EQ(::platform::test::allocationCount() - before, 0);
    EXPECT_TRUE(w.ads.coversScreen());
}

} // namespace
} // namespace platform::ads_test
