#pragma once
// The three advertising services the game calls, simulated on this machine: the banner and
// interstitial SDK, the rewarded-video service and the second interstitial network. Nothing goes
// over the network. How they answer (ready or not, how a video ends) is the run's ad mode
// (--ads, or "/ads/mode" in the settings); every show and every result is an automation event
// `ad SERVICE WHAT` (docs/automation.md).
//
// Headless, an advert is over the moment it is shown and a video's result arrives at the start of
// the frame after the one it was shown in (a show between frames belongs to the next frame). In
// the window, full-screen adverts are an overlay above the whole UI (a video with its countdown,
// a close button on each; closing a video early skips it) that takes every click while it shows,
// and shown banners are strips at the top of the screen.

#include "platform/core/Random.hpp"
#include "platform/scene/System.hpp"
#include "platform/ui/UiOverlay.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// How a rewarded video ended, as the service reports it.
enum class VideoResult { failed, skipped, finished };
std::string_view videoResultName(VideoResult result);

/// Whether the services have adverts to show.
enum class AdFill {
    /// Every placement is ready, every request loads; videos end with the mode's outcome.
    ready,
    /// Nothing is ever ready or loaded.
    none,
    /// Each request loads, and each video ends, as the run's seeded generator draws it.
    random,
};

struct AdMode {
    AdFill fill = AdFill::ready;
    /// How videos end when the fill is `ready`.
    VideoResult outcome = VideoResult::finished;

    friend bool operator==(const AdMode&, const AdMode&) = default;
};

/// The three services, for the simulation's fill control.
enum class AdService : std::uint8_t { sdk, video, network };

/// The modes by name, as --ads and "/ads/mode" take them.
inline constexpr std::array<std::string_view, 5> kAdModeNames = {"ready:finished", "ready:skipped", "ready:failed",
                                                                 "none", "random"};
/// One of kAdModeNames, else nothing.
std::optional<AdMode> parseAdMode(std::string_view name);
std::string_view adModeName(AdMode mode);

/// The identifiers the game passes to the services, and how the simulation behaves.
struct AdConfig {
    std::string appId = "escapade-app";
    std::string interstitialUnit = "escapade-interstitial";
    std::string menuBannerUnit = "escapade-menu-banner";
    std::string topBannerUnit = "escapade-top-banner";
    std::string videoPlacement = "rewardedVideo";
    /// Where the second network's interstitials are cached and shown.
    std::string homeLocation = "home-screen";
    AdMode mode;
    /// How long a video plays in the window before it has been watched to the end.
    float videoSeconds = 5.0f;
    /// Seeds the random mode's draws (the run's --seed), so a run repeats.
    std::uint64_t seed = 1;
    /// Where the events go (`ad video show`, ...); null: nowhere.
    std::ostream* events = nullptr;
    /// Show full-screen adverts as an overlay that waits for the player (the window); otherwise
    /// they end as soon as they are shown.
    bool window = false;
};

/// The "ads" section of the merged settings over the defaults above. A value of the wrong type or
/// an unknown mode keeps the default and adds one problem naming the key and what was expected.
AdConfig adConfigFromSettings(const nlohmann::json& settings, std::vector<std::string>& problems);

/// A banner view or an interstitial of the SDK; empty (id 0) until one is created. Ids are never
/// reused, so a stale one is simply unknown to the SDK (every call on it does nothing).
struct AdBannerView {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const AdBannerView&, const AdBannerView&) = default;
};
struct AdInterstitial {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const AdInterstitial&, const AdInterstitial&) = default;
};

/// Receives a video's result. It may run after the component that showed the video is gone (the
/// scene changed while it played): it must reach components only through checked handles.
using VideoCallback = std::function<void(VideoResult)>;

class AdServices;

/// The banner and interstitial SDK.
class AdSdk {
public:
    void initialise(std::string_view appId);
    bool initialised() const { return mInitialised; }

    /// A banner view of the standard size at the top of the screen, for an ad unit.
    AdBannerView createTopBanner(std::string_view adUnit);
    /// Loads it with a default request (no keywords, no targeting).
    void loadBanner(AdBannerView view);
    /// Shows it once it has loaded; a banner that did not load shows nothing.
    void showBanner(AdBannerView view);
    /// Removes it (from the screen too, if it was shown).
    void destroyBanner(AdBannerView view);
    bool bannerShown(AdBannerView view) const;

    AdInterstitial createInterstitial(std::string_view adUnit);
    void loadInterstitial(AdInterstitial interstitial);
    bool isLoaded(AdInterstitial interstitial) const;
    /// Shows it when it has loaded, else nothing. A shown interstitial is used up.
    void showInterstitial(AdInterstitial interstitial);
    void destroyInterstitial(AdInterstitial interstitial);

    /// Live banner views and interstitials (tests: nothing leaks).
    std::size_t bannerCount() const { return mBanners.size(); }
    std::size_t interstitialCount() const { return mInterstitials.size(); }

private:
    friend class AdServices;
    struct Banner {
        std::uint32_t id = 0;
        std::string unit;
        bool loaded = false;
        bool shown = false;
    };
    struct Interstitial {
        std::uint32_t id = 0;
        std::string unit;
        bool loaded = false;
    };
    explicit AdSdk(AdServices& services) : mServices(services) {}

    AdServices& mServices;
    bool mInitialised = false;
    std::uint32_t mNextId = 1;
    std::vector<Banner> mBanners;
    std::vector<Interstitial> mInterstitials;
};

/// The rewarded-video service.
class AdVideos {
public:
    bool isReady(std::string_view placement) const;
    /// Plays the placement's video and reports how it ended to `onResult` (always, exactly once,
    /// and never inside this call). Showing a placement that is not ready fails. Either way the
    /// service then fetches the next video, which is ready or not as the mode says; one it could
    /// not fetch is tried again every second (unscaled time).
    void show(std::string_view placement, VideoCallback onResult);

private:
    friend class AdServices;
    explicit AdVideos(AdServices& services) : mServices(services) {}

    AdServices& mServices;
    static constexpr float kRetrySeconds = 1.0f;
    /// Whether the next video has been fetched (drawn anew after each show, and every second
    /// while it is missing).
    bool mReady = false;
    float mRetryIn = kRetrySeconds;
};

/// The second interstitial network: interstitials cached ahead at a named location.
class AdNetwork {
public:
    void cache(std::string_view location);
    bool hasCached(std::string_view location) const;
    /// Shows the one cached there and uses it up; nothing cached, nothing happens.
    void show(std::string_view location);

private:
    friend class AdServices;
    explicit AdNetwork(AdServices& services) : mServices(services) {}

    AdServices& mServices;
    std::vector<std::string> mCached;
};

/// The three services as one engine system: add it to the world with the UiSystem before it.
class AdServices final : public System, public UiOverlay {
public:
    explicit AdServices(AdConfig config = {});
    ~AdServices() override;
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    const AdConfig& config() const { return mConfig; }
    AdSdk& sdk() { return mSdk; }
    const AdSdk& sdk() const { return mSdk; }
    AdVideos& videos() { return mVideos; }
    const AdVideos& videos() const { return mVideos; }
    AdNetwork& network() { return mNetwork; }
    const AdNetwork& network() const { return mNetwork; }

    /// Simulation control (tests, tools): requests to `service` fill as `fills` says whatever the
    /// mode, until called again (nothing: the mode decides again). For the video service it also
    /// decides whether the video waiting now is ready.
    void forceFill(AdService service, std::optional<bool> fills);

    /// A full-screen advert is showing (only ever in the window) or waits for its turn.
    bool fullScreenShowing() const { return !mQueue.empty(); }

    /// Headless results are delivered here, at the start of the frame after the one the video was
    /// shown in: the scene change a click asked for with the video has happened by then, as with a
    /// real service. The showing advert's countdown advances by the unscaled frame time (a paused
    /// game does not hold an advert up).
    void beginFrame(World& world, float unscaledDt) override;
    /// Marks the results of the videos shown so far in this frame (or before it) as due.
    void afterLateUpdate(World& world) override;

    bool coversScreen() const override { return fullScreenShowing(); }
    void drawOverlay(DrawList& out, gui::Context& gui, TextLayout& layout, const TextMeasure& measure,
                     const Screen& screen) override;

    /// The close button's label on a full-screen advert (automation: `click "Close ad"`).
    static constexpr std::string_view kCloseLabel = "Close ad";

private:
    friend class AdSdk;
    friend class AdVideos;
    friend class AdNetwork;

    enum class Kind : std::uint8_t { interstitial, network, video };
    struct FullScreen {
        Kind kind = Kind::interstitial;
        /// Videos: how it ends when it plays to its end, and who hears of it.
        VideoResult outcome = VideoResult::finished;
        VideoCallback onResult;
        float remaining = 0.0f;
        float length = 0.0f;
        bool closeRequested = false;
    };
    struct Due {
        VideoResult result = VideoResult::finished;
        VideoCallback onResult;
        /// Set at the end of the update of the frame it was shown in (or of the next frame, for a
        /// show between frames); delivered at the start of the frame after.
        bool armed = false;
    };

    void event(std::string_view service, std::string_view what, std::string_view detail = {});
    /// Whether a request to `service` fills, by the mode (or the forced fill).
    bool fills(AdService service);
    VideoResult videoOutcome();
    void presentFullScreen(FullScreen advert);
    void finishFront(VideoResult result);
    void deliver(VideoResult result, VideoCallback onResult);

    AdConfig mConfig;
    Random mRandom;
    std::array<std::optional<bool>, 3> mForced;
    AdSdk mSdk;
    AdVideos mVideos;
    AdNetwork mNetwork;
    std::deque<FullScreen> mQueue;
    std::vector<Due> mDue;
    std::vector<Due> mDelivering;
};

} // namespace platform
