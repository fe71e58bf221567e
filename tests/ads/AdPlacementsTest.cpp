// Every placement with each fill and outcome: what is shown, what is logged and what is paid.
// The level scene holds an InterstitialAds component (its interstitial requested at start) and
// the second network has an interstitial cached at its home-screen location, as the menu music
// leaves it.

#include "AdsTestWorld.hpp"

#include "state/ProgressKeys.hpp"

#include <functional>
#include <limits>
#include <ostream>

namespace game::ads_test {
namespace {

using platform::AdService;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The moments at which the game shows an advert. The first four are one call each; mapChoice is
// two calls in a row.
enum class Placement { menuVideo, goldVideo, levelVideo, pauseOpened, mapChoice };

// One row of the table: the world's ad mode, then the exact event and log lines expected, in
// order. `goldPaid` is the change in the balance, not the balance itself, and stays 0 unless a row
// sets it.
struct PlacementCase {
    const char* label;
    Placement placement;
    const char* mode;
    std::vector<std::string> events;
    std::vector<std::string> logs;
    std::int32_t goldPaid = 0;
};

// ctest lists each case by its label rather than by its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.label;
}

// Turns a placement into the calls the game makes for it. The Ads object is looked up for every
// placement, but only the level video and the pause panel are given it, as they can show its
// interstitial.
void run(AdsWorld& w, Placement placement) {
    const platform::Handle<platform::GameObject> interstitialAds = w.object("Ads");
    switch (placement) {
    case Placement::menuVideo:
        showMenuVideo(w.world);
        break;
    case Placement::goldVideo:
        showGoldVideo(w.world);
        break;
    case Placement::levelVideo:
        showLevelVideo(w.world, interstitialAds);
        break;
    case Placement::pauseOpened:
        showPauseInterstitials(w.world, interstitialAds);
        break;
    case Placement::mapChoice:
        // The interstitial comes first and does not wait for the video, so a skipped video gives
        // the network's show line twice: once from this call and once as the follow-up to the
        // skip.
        showHomeInterstitial(w.world);
        showMenuVideo(w.world);
        break;
    }
}

class Placements : public testing::TestWithParam<PlacementCase> {};

// Entering the level and caching the home interstitial come before the placement runs, so both
// interstitials are available wherever the mode allows it.
TEST_P(Placements, showLogAndPayAsTheResultSays) {
    const PlacementCase& c = GetParam();
    AdsWorld w(c.mode);
    w.enter("Level");
    cacheHomeInterstitial(w.world);
    // Starting from 250 rather than 0 shows that gold is added to the balance: a finished gold
    // video must give 1250, and the other cases must leave 250.
    w.world.store().setInt(keys::Gold, 250);

    run(w, c.placement);
    // A video's result does not arrive in the step after its start but in the one after that, so a
    // single step would miss the result's log, payment and follow-up adverts.
    w.step(2);
    EXPECT_THAT(w.eventLines(), ElementsAreArray(c.events));
    EXPECT_THAT(w.logged, ElementsAreArray(c.logs));
    EXPECT_EQ(w.key(keys::Gold), 250 + c.goldPaid);
}

// Event lines shared by the tables below: the video starting, the second network's interstitial,
// and the one held by InterstitialAds.
const std::string kVideo = "ad video show";
const std::string kNetwork = "ad network2 show";
const std::string kSdk = "ad interstitial show";

// A finished video brings no interstitial after it. A skipped or failed one is followed by the
// network's in the menu, by the network's and then the SDK's in the level, and by none for gold.
// With nothing ready there are neither events nor logs. The last argument names each test by its
// label, so labels must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placements,
    testing::Values(
        PlacementCase{
            "menuVideoFinished", Placement::menuVideo, "ready:finished", {kVideo, "ad video finished"}, {kFinishedLog}},
        PlacementCase{"menuVideoSkipped",
                      Placement::menuVideo,
                      "ready:skipped",
                      {kVideo, "ad video skipped", kNetwork},
                      {kSkippedLog}},
        PlacementCase{"menuVideoFailed",
                      Placement::menuVideo,
                      "ready:failed",
                      {kVideo, "ad video failed", kNetwork},
                      {kFailedLog}},
        PlacementCase{"menuVideoNothingReady", Placement::menuVideo, "none", {}, {}},
        PlacementCase{"goldVideoFinished",
                      Placement::goldVideo,
                      "ready:finished",
                      {kVideo, "ad video finished"},
                      {kFinishedLog},
                      1000},
        PlacementCase{
            "goldVideoSkipped", Placement::goldVideo, "ready:skipped", {kVideo, "ad video skipped"}, {kSkippedLog}},
        PlacementCase{
            "goldVideoFailed", Placement::goldVideo, "ready:failed", {kVideo, "ad video failed"}, {kFailedLog}},
        PlacementCase{"goldVideoNothingReady", Placement::goldVideo, "none", {}, {}},
        PlacementCase{"levelVideoFinished",
                      Placement::levelVideo,
                      "ready:finished",
                      {kVideo, "ad video finished"},
                      {kFinishedLog}},
        PlacementCase{"levelVideoSkipped",
                      Placement::levelVideo,
                      "ready:skipped",
                      {kVideo, "ad video skipped", kNetwork, kSdk},
                      {kSkippedLog}},
        PlacementCase{"levelVideoFailed",
                      Placement::levelVideo,
                      "ready:failed",
                      {kVideo, "ad video failed", kNetwork, kSdk},
                      {kFailedLog}},
        PlacementCase{"levelVideoNothingReady", Placement::levelVideo, "none", {}, {}},
        PlacementCase{"pauseOpened", Placement::pauseOpened, "ready:finished", {kNetwork, kSdk}, {}},
        PlacementCase{"pauseOpenedNothingReady", Placement::pauseOpened, "none", {}, {}},
        PlacementCase{"mapChoiceFinished",
                      Placement::mapChoice,
                      "ready:finished",
                      {kNetwork, kVideo, "ad video finished"},
                      {kFinishedLog}},
        PlacementCase{"mapChoiceSkipped",
                      Placement::mapChoice,
                      "ready:skipped",
                      {kNetwork, kVideo, "ad video skipped", kNetwork},
                      {kSkippedLog}},
        PlacementCase{"mapChoiceNothingReady", Placement::mapChoice, "none", {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- the level video's order of tries --------------------------------------------------------

struct FallbackCase {
    // Becomes the test's name through the generator passed to the suite.
    const char* label;
    // The three flags set what each service can deliver, independently of one another, so a row
    // can offer several and show which is preferred.
    bool videoReady;
    bool networkCached;
    bool sdkLoaded;
    // The complete list of expected events; an extra advert fails the case too.
    std::vector<std::string> events;
};

// Kept in the same namespace as FallbackCase, because GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.label;
}

class LevelVideoFallback : public testing::TestWithParam<FallbackCase> {};

// The SDK and network fills are set before the calls that request those interstitials: the SDK's
// as the level starts, the network's in cacheHomeInterstitial. The video's fill only has to be in
// place before the show.
TEST_P(LevelVideoFallback, theFirstThatAppliesWins) {
    const FallbackCase& c = GetParam();
    AdsWorld w("ready:finished");
    w.ads.forceFill(AdService::sdk, c.sdkLoaded);
    w.ads.forceFill(AdService::network, c.networkCached);
    w.enter("Level");
    cacheHomeInterstitial(w.world);
    w.ads.forceFill(AdService::video, c.videoReady);

    showLevelVideo(w.world, w.object("Ads"));
    w.step(2);
    EXPECT_THAT(w.eventLines(), ElementsAreArray(c.events));
}

// Each row takes away the preferred advert of the row before. In the second, both interstitials
// are available but only the network's is shown: without a video the level shows one advert,
// whereas a failed video may be followed by two.
INSTANTIATE_TEST_SUITE_P(Cases, LevelVideoFallback,
                         testing::Values(FallbackCase{"videoFirst", true, true, true, {kVideo, "ad video finished"}},
                                         FallbackCase{
                                             "thenTheCachedNetworkInterstitial", false, true, true, {kNetwork}},
                                         FallbackCase{"thenTheLoadedSdkInterstitial", false, false, true, {kSdk}},
                                         FallbackCase{"elseNothing", false, false, false, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// The menu's video when none is ready falls back to the second network's interstitial alone.
class MenuVideoFallback : public testing::TestWithParam<FallbackCase> {};

// The same case type is used so that the SDK's interstitial can be loaded in a row that expects no
// event: the level's Ads object holds it, and the menu's video must leave it alone.
TEST_P(MenuVideoFallback, theFirstThatAppliesWins) {
    const FallbackCase& c = GetParam();
    AdsWorld w("ready:finished");
    w.ads.forceFill(AdService::sdk, c.sdkLoaded);
    w.ads.forceFill(AdService::network, c.networkCached);
    w.enter("Level");
    cacheHomeInterstitial(w.world);
    w.ads.forceFill(AdService::video, c.videoReady);

    showMenuVideo(w.world);
    w.step(2);
    EXPECT_THAT(w.eventLines(), ElementsAreArray(c.events));
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuVideoFallback,
                         testing::Values(FallbackCase{"videoFirst", true, true, true, {kVideo, "ad video finished"}},
                                         FallbackCase{
                                             "thenTheCachedNetworkInterstitial", false, true, true, {kNetwork}},
                                         FallbackCase{"neverTheSdksInterstitial", false, false, true, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// There is no flag for the video, since in these cases it is always ready, starts and then fails.
struct FailedCase {
    const char* label;
    bool networkCached;
    bool sdkLoaded;
    // Only what follows the failure; the test puts the two video lines in front.
    std::vector<std::string> afterTheResult;
};

void PrintTo(const FailedCase& c, std::ostream* os) {
    *os << c.label;
}

class FailedLevelVideo : public testing::TestWithParam<FailedCase> {};

// Here the interstitials are not alternatives: each is shown if it is available, whatever happened
// to the other.
TEST_P(FailedLevelVideo, isFollowedByUpToTwoInterstitialsNetworkFirst) {
    const FailedCase& c = GetParam();
    AdsWorld w("ready:failed");
    w.ads.forceFill(AdService::sdk, c.sdkLoaded);
    w.ads.forceFill(AdService::network, c.networkCached);
    w.enter("Level");
    cacheHomeInterstitial(w.world);

    showLevelVideo(w.world, w.object("Ads"));
    w.step(2);
    // For the row with both, the full list is video show, video failed, network show, SDK show, in
    // that order.
    std::vector<std::string> expected{kVideo, "ad video failed"};
    expected.insert(expected.end(), c.afterTheResult.begin(), c.afterTheResult.end());
    EXPECT_THAT(w.eventLines(), ElementsAreArray(expected));
    EXPECT_THAT(w.logged, ElementsAre(kFailedLog));
}

// The four rows cover all combinations of the two flags. The row with only the SDK's shows that a
// missing network interstitial does not stop the next one.
INSTANTIATE_TEST_SUITE_P(Cases, FailedLevelVideo,
                         testing::Values(FailedCase{"both", true, true, {kNetwork, kSdk}},
                                         FailedCase{"onlyTheNetworks", true, false, {kNetwork}},
                                         FailedCase{"onlyTheSdks", false, true, {kSdk}},
                                         FailedCase{"neither", false, false, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- gold -------------------------------------------------------------------------------------

TEST(GoldVideo, paysExactlyOnceForOneFinishedVideo) {
    // An empty scene is enough, as the gold video needs no component. Five steps, more than the
    // result takes to arrive, leave room for a second payment to show up.
    AdsWorld w("ready:finished");
    w.enter("Empty");
    showGoldVideo(w.world);
    EXPECT_EQ(w.key(keys::Gold), 0) << "paid when the result comes, not when the video starts";
    w.step(5);
    EXPECT_EQ(w.key(keys::Gold), 1000);
}

TEST(GoldVideo, aFullBalanceStaysAtTheLargestValue) {
    AdsWorld w("ready:finished");
    w.enter("Empty");
    // Adding 1000 to a balance 10 below the largest 32-bit value would overflow, so the payment
    // must stop at 2147483647 instead of wrapping to a negative balance.
    const std::int32_t nearlyFull = std::numeric_limits<std::int32_t>::max() - 10;
    w.world.store().setInt(keys::Gold, nearlyFull);
    showGoldVideo(w.world);
    w.step(2);
    EXPECT_EQ(w.key(keys::Gold), std::numeric_limits<std::int32_t>::max());
}

// Both interstitials are made ready first and only the video is withheld. Gold is paid for a
// finished video, so this placement has no substitute: no event, no log and no payment.
TEST(GoldVideo, notReadyShowsAndLogsNothingEvenWithInterstitialsReady) {
    AdsWorld w("ready:finished");
    w.enter("Level");
    cacheHomeInterstitial(w.world);
    w.ads.forceFill(AdService::video, false);
    showGoldVideo(w.world);
    w.step(2);
    EXPECT_THAT(w.eventLines(), IsEmpty());
    EXPECT_THAT(w.logged, IsEmpty());
    EXPECT_EQ(w.key(keys::Gold), 0);
}

// ---- without the services ------------------------------------------------------------------------

TEST(Placements, doNothingInAWorldWithoutTheServices) {
    // This world is built directly, without AdsWorld, so no ad service is attached and there is no
    // Ads object to pass, hence the null arguments.
    platform::World world;
    showMenuVideo(world);
    showGoldVideo(world);
    showLevelVideo(world, nullptr);
    showPauseInterstitials(world, nullptr);
    cacheHomeInterstitial(world);
    // With no service to ask, the returned view is empty, and showing or destroying an empty view
    // must do nothing.
    platform::AdBannerView view = requestMenuBanner(world);
    EXPECT_FALSE(view);
    showBanner(world, view);
    destroyBanner(world, view);
    // One step lets anything the calls might have scheduled run before the balance is checked.
    world.step(kDt);
    EXPECT_EQ(world.store().getInt(keys::Gold), 0);
}

} // namespace
} // namespace game::ads_test
