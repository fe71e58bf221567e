// The ad components: adsinit, InterstitialAds, BannerToppp and the menu banner; and a video's
// result that arrives after the screen that showed it is gone.

#include "AdsTestWorld.hpp"

#include "state/ProgressKeys.hpp"

namespace game::ads_test {
namespace {

using platform::AdService;
using testing::ElementsAre;
using testing::IsEmpty;

// Loading the scene only creates the component; the SDK is initialised in the first step, so the
// check before it must still be false.
TEST(adsinit, initialisesTheSdkWithTheAppIdentifierAtStart) {
    AdsWorld w("none");
    w.scenes["Init"] = R"({"objects": [{"name": "Init", "components": [{"type": "adsinit"}]}]})";
    ASSERT_TRUE(w.world.loadSceneNow("Init"));
    EXPECT_FALSE(w.ads.sdk().initialised()) << "not before its first frame";
    w.step();
    EXPECT_TRUE(w.ads.sdk().initialised());
    EXPECT_THAT(w.eventLines(), ElementsAre("ad sdk init " + w.ads.config().appId));
}

// Showing uses an interstitial up. The component therefore destroys the shown one and requests
// another at once, which the test sees as a different handle, already loaded, with the SDK's count
// still at 1.
TEST(InterstitialAds, requestsOneAtStartAndAFreshOneAfterEachShow) {
    AdsWorld w("ready:finished");
    w.enter("Level");
    auto* ads = w.object("Ads")->get<InterstitialAds>();
    const platform::AdInterstitial first = ads->inter;
    ASSERT_TRUE(first);
    EXPECT_TRUE(w.ads.sdk().isLoaded(first));

    ads->ShowInterstitial();
    EXPECT_THAT(w.eventLines(), ElementsAre("ad interstitial show"));
    EXPECT_NE(ads->inter, first);
    EXPECT_TRUE(w.ads.sdk().isLoaded(ads->inter));
    EXPECT_EQ(w.ads.sdk().interstitialCount(), 1u) << "the shown one was destroyed";
}

// Even an interstitial that failed to load leaves its handle in `inter`. The three extra steps
// give a retry time to appear, and the unchanged handle shows that no second request was made.
TEST(InterstitialAds, showsNothingWhenItsInterstitialDidNotLoadAndDoesNotRetry) {
    AdsWorld w("none");
    w.enter("Level");
    auto* ads = w.object("Ads")->get<InterstitialAds>();
    const platform::AdInterstitial inter = ads->inter;
    ads->ShowInterstitial();
    w.step(3);
    EXPECT_THAT(w.eventLines(), IsEmpty());
    EXPECT_EQ(ads->inter, inter);
}

// Changing scene destroys the component, and the SDK's count falling from 1 to 0 shows that it
// released its interstitial instead of leaving it behind.
TEST(InterstitialAds, itsInterstitialGoesWithIt) {
    AdsWorld w("ready:finished");
    w.enter("Level");
    EXPECT_EQ(w.ads.sdk().interstitialCount(), 1u);
    w.enter("Empty");
    EXPECT_EQ(w.ads.sdk().interstitialCount(), 0u);
}

// Exit2 waits on world time: after 59 steps it has not quit, after 61 it has. Step 60 itself is
// not checked, so the test does not depend on the exact frame at which the second is up.
TEST(InterstitialAds, ExitQuitsAtOnceAndExit2AfterASecond) {
    AdsWorld w("none");
    w.enter("Level");
    auto* ads = w.object("Ads")->get<InterstitialAds>();
    ads->Exit2();
    w.step(59);
    EXPECT_FALSE(w.app.quitRequested());
    w.step(2);
    EXPECT_TRUE(w.app.quitRequested());

    // A second world is needed because the quit request is already set in the first. No step is
    // taken here, so Exit has to act within the call.
    AdsWorld v("none");
    v.enter("Level");
    v.object("Ads")->get<InterstitialAds>()->Exit();
    EXPECT_TRUE(v.app.quitRequested());
}

// The banner object outlives the scene change, so loading a second scene with the same object
// would give two. The newcomer must go without touching the first one's banner: same handle, one
// banner in the SDK and a single show event.
TEST(BannerToppp, twoScenesInARowKeepOnlyTheFirstObjectAndItsBanner) {
    AdsWorld w("ready:finished");
    const std::string scene = R"({"objects": [{"name": "TopBanner", "components": [{"type": "BannerToppp"}]}]})";
    w.scenes["A"] = scene;
    w.scenes["B"] = scene;
    ASSERT_TRUE(w.world.loadSceneNow("A"));
    w.step();
    const platform::Handle<platform::GameObject> first = w.object("TopBanner");
    ASSERT_TRUE(first);
    const platform::AdBannerView banner = first->get<BannerToppp>()->banner;
    EXPECT_TRUE(w.ads.sdk().bannerShown(banner));

    ASSERT_TRUE(w.world.loadSceneNow("B"));
    w.step();
    // Counting components over all objects finds a duplicate that a lookup by name could hide.
    int banners = 0;
    for (platform::GameObject* o : w.world.allObjects()) {
        banners += o->get<BannerToppp>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(banners, 1);
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(first->get<BannerToppp>()->banner, banner);
    EXPECT_EQ(w.ads.sdk().bannerCount(), 1u);
    EXPECT_THAT(w.eventLines(), ElementsAre("ad banner show " + w.ads.config().topBannerUnit));
}

// After the destroy the component's handle is empty. Requesting twice in a row must still leave
// one banner, since the handle can hold only one and the earlier banner would otherwise stay in
// the SDK.
TEST(BannerToppp, bannerdestroyyRemovesTheBannerAndRequestBannerBringsANewOne) {
    AdsWorld w("ready:finished");
    w.scenes["A"] = R"({"objects": [{"name": "TopBanner", "components": [{"type": "BannerToppp"}]}]})";
    w.enter("A");
    auto* top = w.object("TopBanner")->get<BannerToppp>();
    top->bannerdestroyy();
    EXPECT_FALSE(top->banner);
    EXPECT_THAT(w.eventLines(), ElementsAre("ad banner destroy " + w.ads.config().topBannerUnit));
    top->RequestBanner();
    top->RequestBanner();
    EXPECT_EQ(w.ads.sdk().bannerCount(), 1u) << "a new request replaces the last";
}

// These free functions work on a handle the caller keeps; destroyBanner also clears that handle,
// so it cannot be used again by mistake.
TEST(MenuBanner, isRequestedForTheMenuUnitShownAndDestroyed) {
    AdsWorld w("ready:finished");
    w.enter("Empty");
    platform::AdBannerView bannerdown = requestMenuBanner(w.world);
    showBanner(w.world, bannerdown);
    EXPECT_TRUE(w.ads.sdk().bannerShown(bannerdown));
    destroyBanner(w.world, bannerdown);
    EXPECT_FALSE(bannerdown);
    const std::string unit = w.ads.config().menuBannerUnit;
    EXPECT_THAT(w.eventLines(), ElementsAre("ad banner show " + unit, "ad banner destroy " + unit));
}

// ---- results after the screen is gone ---------------------------------------------------------

TEST(LateResult, aLevelVideoEndingAfterARestartLogsAndShowsOnlyWhatNeedsNoComponent) {
    // Two steps matter here: the first changes the scene, the second brings the video's result.
    AdsWorld w("ready:skipped");
    w.enter("Level");
    cacheHomeInterstitial(w.world);
    // The pause panel's restart: the video starts and the scene changes at the end of that frame,
    // before the result arrives.
    ASSERT_TRUE(w.world.callOperation(*w.world.find("Panel"), "LevelScreen", "ShowRewardedAd"));
    w.world.scenes().loadScene("Empty");
    w.step();
    EXPECT_EQ(w.world.find("Ads"), nullptr);
    EXPECT_THAT(w.logged, IsEmpty()) << "no result yet";
    w.step();
    EXPECT_THAT(w.logged, ElementsAre(kSkippedLog));
    // With its scene still loaded, a skipped level video is followed by both interstitials. Here
    // the SDK's is absent because it belonged to the Ads object, which is gone, while the second
    // network's needs no component.
    EXPECT_THAT(w.eventLines(), ElementsAre("ad video show", "ad video skipped", "ad network2 show"));
}

// The payment goes to the world's store and not to an object of the level, so the scene change
// between start and result does not lose it: the balance goes from 0 to 1000.
TEST(LateResult, aGoldVideoEndingInAnotherSceneStillPays) {
    AdsWorld w("ready:finished");
    w.enter("Level");
    showGoldVideo(w.world);
    w.world.scenes().loadScene("Empty");
    w.step(2);
    EXPECT_EQ(w.key(keys::Gold), 1000);
    EXPECT_THAT(w.logged, ElementsAre(kFinishedLog));
}

} // namespace
} // namespace game::ads_test
