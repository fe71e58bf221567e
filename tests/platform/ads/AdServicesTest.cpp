// The three services headless: what is ready in each mode, that a video's result comes on the
// next frame and never inside show, and the events each call prints.

#include "AdTestSupport.hpp"

#include <optional>

namespace platform::ads_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Drives the videos, sdk and network parts of AdServices and reads them back through their queries
// and the event lines that AdWorld collects. Showing a video only starts it; the callback comes at
// the start of a later frame, so the tests step the world and count frames. Banners and
// interstitials go through create, load and show in that order, and a show out of order leaves no
// event. Whether something is filled depends on the mode, on a forced fill or, in random mode, on
// the seed.
struct VideoCase {
    const char* mode;
    bool ready;
    VideoResult result;
    const char* event;
};

class VideoByMode : public testing::TestWithParam<VideoCase> {};

TEST_P(VideoByMode, answersAtTheStartOfTheFrameAfterItsOwnAsTheModeSays) {
    const VideoCase& c = GetParam();
    AdWorld w(c.mode);
    const std::string& placement = w.ads.config().videoPlacement;
    EXPECT_EQ(w.ads.videos().isReady(placement), c.ready);

    // Kept optional so that "no answer yet" differs from failed, which is a real answer in two of
    // the cases. An empty optional equals none of the results.
    std::optional<VideoResult> heard;
    int calls = 0;
    w.ads.videos().show(placement, [&](VideoResult r) {
        heard = r;
        ++calls;
    });
    EXPECT_FALSE(heard) << "never inside show";
    EXPECT_THAT(w.eventLines(), ElementsAre("ad video show"));

    // The show was made between frames, so this step is its own frame and the next one brings the
    // answer.
    w.step();
    EXPECT_FALSE(heard) << "a show between frames belongs to the next frame";
    w.step();
    EXPECT_EQ(heard, c.result);
    EXPECT_THAT(w.eventLines(), ElementsAre("ad video show", c.event));
    // One more frame shows that the callback is dropped after its single call.
    w.step();
    EXPECT_EQ(calls, 1);
}

// Random mode has no row because its outcome is drawn. In "none" the video is not ready, yet show
// still answers and leaves the same events as "ready:failed".
INSTANTIATE_TEST_SUITE_P(Modes, VideoByMode,
                         testing::Values(VideoCase{"ready:finished", true, VideoResult::finished, "ad video finished"},
                                         VideoCase{"ready:skipped", true, VideoResult::skipped, "ad video skipped"},
                                         VideoCase{"ready:failed", true, VideoResult::failed, "ad video failed"},
                                         VideoCase{"none", false, VideoResult::failed, "ad video failed"}),
                         [](const auto& info) {
                             std::string n = info.param.mode;
                             std::replace(n.begin(), n.end(), ':', '_');
                             return n;
                         });

// Even with the mode set to ready, only the configured placement has a video. The callback still
// hears failed after the usual two steps, so a caller is not left waiting.
TEST(AdVideos, anotherPlacementIsNeverReady) {
    AdWorld w("ready:finished");
    EXPECT_FALSE(w.ads.videos().isReady("someOtherPlacement"));
    std::optional<VideoResult> heard;
    w.ads.videos().show("someOtherPlacement", [&](VideoResult r) { heard = r; });
    w.step();
    w.step();
    EXPECT_EQ(heard, VideoResult::failed);
}

/// Shows a video in the update of its first frame and notes in which frame the result came.
class VideoInUpdate : public Behaviour {
public:
    int frame = 0;
    int shownIn = 0;
    // Number of the first update that found the result already there. Frames count from 1, so 0
    // can mean not yet.
    int heardBeforeUpdateOf = 0;
    bool heard = false;
    void update() override {
        ++frame;
        if (heard && heardBeforeUpdateOf == 0) {
            heardBeforeUpdateOf = frame;
        }
        if (frame == 1) {
            shownIn = frame;
            auto& ads = *world().system<AdServices>();
            // The callback writes through this component, so the component must live until the
            // answer comes.
            ads.videos().show(ads.config().videoPlacement, [this](VideoResult) { heard = true; });
        }
    }
};

// A show made inside frame 1 belongs to frame 1 and is answered before the update of frame 2. A
// show made between frames needs two steps for the same thing.
TEST(AdVideos, aVideoShownDuringAFrameAnswersAtTheStartOfTheNext) {
    AdWorld w("ready:finished");
    auto& shower = w.world.createObject("Shower").add<VideoInUpdate>();
    for (int i = 0; i < 3; ++i) {
        w.step();
    }
    EXPECT_EQ(shower.shownIn, 1);
    EXPECT_EQ(shower.heardBeforeUpdateOf, 2);
}

TEST(AdVideos, aCallbackThatShowsAnotherVideoHearsOfItAFrameLater) {
    AdWorld w("ready:finished");
    const std::string placement = w.ads.config().videoPlacement;
    int results = 0;
    w.ads.videos().show(placement, [&](VideoResult) {
        ++results;
        // This runs at the start of the second step, so the inner show belongs to that frame and
        // is answered in the third. The count therefore stays at 1 after two steps and reaches 2
        // after three.
        w.ads.videos().show(placement, [&](VideoResult) { ++results; });
    });
    w.step();
    w.step();
    EXPECT_EQ(results, 1);
    w.step();
    EXPECT_EQ(results, 2);
}

TEST(AdSdk, aBannerShowsOnceLoadedAndIsDestroyedWithAnEvent) {
    AdWorld w("ready:finished");
    AdSdk& sdk = w.ads.sdk();
    const AdBannerView view = sdk.createTopBanner("unit-a");
    // A show before the load leaves the banner hidden. In all, three show calls and two destroy
    // calls leave one event of each kind, so repeats are silent.
    sdk.showBanner(view);
    EXPECT_FALSE(sdk.bannerShown(view)) << "not loaded yet";
    sdk.loadBanner(view);
    sdk.showBanner(view);
    sdk.showBanner(view);
    EXPECT_TRUE(sdk.bannerShown(view));
    sdk.destroyBanner(view);
    sdk.destroyBanner(view);
    EXPECT_FALSE(sdk.bannerShown(view));
    EXPECT_EQ(sdk.bannerCount(), 0u);
    EXPECT_THAT(w.eventLines(), ElementsAre("ad banner show unit-a", "ad banner destroy unit-a"));
}

TEST(AdSdk, anInterstitialShowsOnlyWhenLoadedAndIsUsedUp) {
    AdWorld w("ready:finished");
    AdSdk& sdk = w.ads.sdk();
    const AdInterstitial inter = sdk.createInterstitial("unit-i");
    EXPECT_FALSE(sdk.isLoaded(inter));
    sdk.showInterstitial(inter);
    EXPECT_THAT(w.eventLines(), IsEmpty());
    sdk.loadInterstitial(inter);
    EXPECT_TRUE(sdk.isLoaded(inter));
    sdk.showInterstitial(inter);
    // Showing uses up the load, so the same handle needs another loadInterstitial before it can
    // show again. Of the three show calls here only the middle one leaves an event.
    EXPECT_FALSE(sdk.isLoaded(inter));
    sdk.showInterstitial(inter);
    EXPECT_THAT(w.eventLines(), ElementsAre("ad interstitial show"));
    sdk.destroyInterstitial(inter);
    EXPECT_EQ(sdk.interstitialCount(), 0u);
}

TEST(AdSdk, callsOnEmptyOrDestroyedHandlesDoNothing) {
    AdWorld w("ready:finished");
    AdSdk& sdk = w.ads.sdk();
    const AdInterstitial gone = sdk.createInterstitial("unit-i");
    // Loaded before it is destroyed, so the later show proves that the loaded state went with the
    // handle.
    sdk.loadInterstitial(gone);
    sdk.destroyInterstitial(gone);
    const AdInterstitial live = sdk.createInterstitial("unit-i");
    // With reused ids, an old handle still held by a caller would act on the newer interstitial.
    EXPECT_NE(gone, live) << "ids are not reused";
    sdk.showInterstitial(gone);
    sdk.showInterstitial(AdInterstitial{});
    sdk.showBanner(AdBannerView{});
    sdk.destroyBanner(AdBannerView{});
    EXPECT_FALSE(sdk.isLoaded(gone));
    EXPECT_THAT(w.eventLines(), IsEmpty());
}

// Initialising prints its event even in the mode that fills nothing.
TEST(AdSdk, initialisingPrintsTheAppIdentifier) {
    AdWorld w("none");
    w.ads.sdk().initialise("app-1");
    EXPECT_TRUE(w.ads.sdk().initialised());
    EXPECT_THAT(w.eventLines(), ElementsAre("ad sdk init app-1"));
}

TEST(AdNetwork, showingWithNothingCachedDoesNothing) {
    AdWorld w("ready:finished");
    w.ads.network().show("home-screen");
    EXPECT_THAT(w.eventLines(), IsEmpty());
}

TEST(AdNetwork, aCachedInterstitialShowsAtItsLocationAndTheNextIsCached) {
    AdWorld w("ready:finished");
    AdNetwork& net = w.ads.network();
    net.cache("home-screen");
    EXPECT_TRUE(net.hasCached("home-screen"));
    EXPECT_FALSE(net.hasCached("level-end"));
    // The cache is kept by location, so the interstitial held for one place does not show at
    // another.
    net.show("level-end");
    EXPECT_THAT(w.eventLines(), IsEmpty());
    net.show("home-screen");
    EXPECT_THAT(w.eventLines(), ElementsAre("ad network2 show"));
    // Showing caches the next one at that location by itself, unlike the SDK's interstitials,
    // which must be loaded again by the caller.
    EXPECT_TRUE(net.hasCached("home-screen"));
}

TEST(AdModes, noneFillsNothing) {
    AdWorld w("none");
    AdSdk& sdk = w.ads.sdk();
    const AdBannerView banner = sdk.createTopBanner("b");
    sdk.loadBanner(banner);
    sdk.showBanner(banner);
    const AdInterstitial inter = sdk.createInterstitial("i");
    sdk.loadInterstitial(inter);
    w.ads.network().cache("home-screen");
    EXPECT_FALSE(sdk.bannerShown(banner));
    EXPECT_FALSE(sdk.isLoaded(inter));
    EXPECT_FALSE(w.ads.network().hasCached("home-screen"));
    EXPECT_FALSE(w.ads.videos().isReady(w.ads.config().videoPlacement));
    // The unfilled banner still counts until it is destroyed, so callers have to release what they
    // create in this mode too.
    sdk.destroyBanner(banner);
    EXPECT_EQ(sdk.bannerCount(), 0u);
    EXPECT_THAT(w.eventLines(), IsEmpty()) << "a banner never shown goes without an event";
}

TEST(AdModes, aForcedFillOverridesTheModeUntilCleared) {
    AdWorld w("ready:finished");
    const std::string placement = w.ads.config().videoPlacement;
    // Forcing a service off makes its video unready at once, although the mode says ready. For the
    // network the force is set before cache, because that is the call it refuses.
    w.ads.forceFill(AdService::video, false);
    EXPECT_FALSE(w.ads.videos().isReady(placement));
    w.ads.forceFill(AdService::network, false);
    w.ads.network().cache("home-screen");
    EXPECT_FALSE(w.ads.network().hasCached("home-screen"));
    // An empty optional hands the decision back to the mode. It does not bring back the refused
    // interstitial by itself, so cache is called again.
    w.ads.forceFill(AdService::network, std::nullopt);
    w.ads.network().cache("home-screen");
    EXPECT_TRUE(w.ads.network().hasCached("home-screen"));
}

TEST(AdVideos, aMissingVideoIsFetchedAgainEverySecond) {
    AdWorld w("ready:finished");
    const std::string placement = w.ads.config().videoPlacement;
    // Forcing the fill off takes the ready video away, and clearing the force does not restore it.
    // That leaves a missing video which the next fetch may fill.
    w.ads.forceFill(AdService::video, false);
    w.ads.forceFill(AdService::video, std::nullopt);
    EXPECT_FALSE(w.ads.videos().isReady(placement));
    // 58 steps stay just short of the one-second retry, and the 4 after them make 62, just past
    // it.
    for (int i = 0; i < 58; ++i) {
        w.step();
    }
    EXPECT_FALSE(w.ads.videos().isReady(placement));
    for (int i = 0; i < 4; ++i) {
        w.step();
    }
    EXPECT_TRUE(w.ads.videos().isReady(placement));
}

// What one random-mode run draws: fills of each service and video outcomes.
std::string randomRun(std::uint64_t seed) {
    AdWorld w("random", seed);
    std::string trace;
    const std::string placement = w.ads.config().videoPlacement;
    for (int i = 0; i < 24; ++i) {
        // Writes 'R' for a ready video; '-' stands both for a video that is not ready and for an
        // interstitial that did not load.
        trace += w.ads.videos().isReady(placement) ? 'R' : '-';
        // The callback fires in a later step, so its letter lands after the next round's two
        // marks. The show of the last round gets no answer before the loop ends, so 24 rounds give
        // 23 outcome letters.
        w.ads.videos().show(placement, [&](VideoResult r) {
            trace += r == VideoResult::finished ? 'F' : (r == VideoResult::skipped ? 's' : 'x');
        });
        const AdInterstitial inter = w.ads.sdk().createInterstitial("i");
        w.ads.sdk().loadInterstitial(inter);
        trace += w.ads.sdk().isLoaded(inter) ? 'L' : '-';
        w.step();
    }
    return trace;
}

TEST(AdModes, randomRepeatsWithItsSeedAndDrawsEveryAnswer) {
    // The seeds are fixed, so the run is the same each time and the search for all six letters
    // cannot fail by chance. Seed 8 must give another trace, which shows that the seed really
    // steers the draws.
    const std::string run = randomRun(7);
    EXPECT_EQ(run, randomRun(7));
    EXPECT_NE(run, randomRun(8));
    for (char answer : {'R', 'L', '-', 'F', 's', 'x'}) {
        EXPECT_NE(run.find(answer), std::string::npos) << answer << " in " << run;
    }
}

} // namespace
} // namespace platform::ads_test
