/*
 * Simulates three ad services inside the program: an SDK with banners and interstitials, rewarded
 * videos, and a second network. Each asks fills whether an advert is available, which a forced
 * answer or the configured mode decides. Full-screen adverts wait in one queue that beginFrame
 * advances and drawOverlay paints, while video results that need no display wait in mDue. Such a
 * result is armed by afterLateUpdate and delivered by the next beginFrame, so a callback never
 * runs inside the call that asked for the video. Without a window nothing is queued for display.
 */
#include "platform/ads/AdServices.hpp"

#include "platform/ui/Gui.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextLayout.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

// ---- modes and settings --------------------------------------------------------------------

std::string_view videoResultName(VideoResult result) {
    switch (result) {
    case VideoResult::failed:
        return "failed";
    case VideoResult::skipped:
        return "skipped";
    case VideoResult::finished:
        return "finished";
    }
    // Reached only by a value that no case names; it counts as failed, so it cannot pass for a
    // watched video.
    return "failed";
}

// Names must match exactly, including case; anything else gives nullopt and leaves the choice to
// the caller. For none and random the outcome is a mere filler, as videoOutcome does not read it
// in those modes.
std::optional<AdMode> parseAdMode(std::string_view name) {
    if (name == "ready:finished") {
        return AdMode{AdFill::ready, VideoResult::finished};
    }
    if (name == "ready:skipped") {
        return AdMode{AdFill::ready, VideoResult::skipped};
    }
    if (name == "ready:failed") {
        return AdMode{AdFill::ready, VideoResult::failed};
    }
    if (name == "none") {
        return AdMode{AdFill::none, VideoResult::failed};
    }
    if (name == "random") {
        return AdMode{AdFill::random, VideoResult::finished};
    }
    return std::nullopt;
}

// The inverse of parseAdMode: each name it accepts comes back unchanged. The outcome matters only
// when the fill is ready.
std::string_view adModeName(AdMode mode) {
    switch (mode.fill) {
    case AdFill::none:
        return "none";
    case AdFill::random:
        return "random";
    case AdFill::ready:
        break;
    }
    switch (mode.outcome) {
    case VideoResult::skipped:
        return "ready:skipped";
    case VideoResult::failed:
        return "ready:failed";
    case VideoResult::finished:
        break;
    }
    return "ready:finished";
}

namespace {

// A video shorter than a frame or longer than a real one is a typing slip.
constexpr float kMinVideoSeconds = 0.1f;
constexpr float kMaxVideoSeconds = 120.0f;

// Names the JSON type for the problem messages, so a bad value is reported by what it is.
std::string jsonKind(const nlohmann::json& j) {
    if (j.is_string()) {
        return "a string";
    }
    if (j.is_boolean()) {
        return "a boolean";
    }
    if (j.is_number()) {
        return "a number";
    }
    if (j.is_array()) {
        return "an array";
    }
    if (j.is_object()) {
        return "an object";
    }
    return "null";
}

// Expects out to hold the default already. A missing key keeps it silently; an empty string or
// another type keeps it too, but adds a problem naming the value in use.
void readText(const nlohmann::json& ads, const char* key, std::string& out, std::vector<std::string>& problems) {
    const auto it = ads.find(key);
    if (it == ads.end()) {
        return;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        problems.push_back(fmt::format("key \"/ads/{}\": expected a non-empty identifier, got {}; using \"{}\"", key,
                                       it->is_string() ? "an empty string" : jsonKind(*it), out));
        return;
    }
    out = it->get<std::string>();
}

// The SDK object with that id (id 0 is none), from a const or mutable list.
template <typename List>
auto* findById(List& items, std::uint32_t id) {
    const auto it = std::find_if(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
    // The pointer leads into the list itself, so use it before anything is added or removed.
    return id != 0 && it != items.end() ? &*it : nullptr;
}

} // namespace

// Does not give up on a bad value: it adds a line to problems, keeps that setting's default and
// goes on with the other keys. No "ads" section at all is no problem and yields the defaults.
AdConfig adConfigFromSettings(const nlohmann::json& settings, std::vector<std::string>& problems) {
    AdConfig config;
    const auto section = settings.find("ads");
    if (section == settings.end()) {
        return config;
    }
    if (!section->is_object()) {
        problems.push_back(fmt::format("key \"/ads\": expected an object of ad settings, got {}; using the defaults",
                                       jsonKind(*section)));
        return config;
    }
    const nlohmann::json& ads = *section;
    readText(ads, "appId", config.appId, problems);
    readText(ads, "interstitialUnit", config.interstitialUnit, problems);
    readText(ads, "menuBannerUnit", config.menuBannerUnit, problems);
    readText(ads, "topBannerUnit", config.topBannerUnit, problems);
    readText(ads, "videoPlacement", config.videoPlacement, problems);
    readText(ads, "homeLocation", config.homeLocation, problems);
    if (const auto it = ads.find("mode"); it != ads.end()) {
        // A value that is not a string ends as nullopt like an unknown name, so both take the same
        // error path.
        const std::optional<AdMode> mode = it->is_string() ? parseAdMode(it->get<std::string>()) : std::nullopt;
        if (mode) {
            config.mode = *mode;
        } else {
            problems.push_back(fmt::format("key \"/ads/mode\": expected one of ready:finished, ready:skipped, "
                                           "ready:failed, none, random, got {}; using \"{}\"",
                                           it->is_string() ? "\"" + it->get<std::string>() + "\"" : jsonKind(*it),
                                           adModeName(config.mode)));
        }
    }
    if (const auto it = ads.find("videoSeconds"); it != ads.end()) {
        // The type is tested first because get on a value that is not a number would throw. A
        // length of 121 is reported and the default stays.
        const bool ok =
            it->is_number() && it->get<double>() >= kMinVideoSeconds && it->get<double>() <= kMaxVideoSeconds;
        if (ok) {
            config.videoSeconds = it->get<float>();
        } else {
            problems.push_back(fmt::format(
                "key \"/ads/videoSeconds\": expected seconds from {} to {}, got {}; using {}", kMinVideoSeconds,
                kMaxVideoSeconds, it->is_number() ? it->dump() : jsonKind(*it), config.videoSeconds));
        }
    }
    return config;
}

// ---- the SDK -------------------------------------------------------------------------------

void AdSdk::initialise(std::string_view appId) {
    if (mInitialised) {
        return; // a later scene's set-up finds it ready
    }
    mInitialised = true;
    mServices.event("sdk", "init", appId);
}

// The caller gets only an id, so a view whose banner was destroyed finds nothing and later calls
// on it do nothing. Banners and interstitials draw their ids from the same counter.
AdBannerView AdSdk::createTopBanner(std::string_view adUnit) {
    Banner b;
    b.id = mNextId++;
    b.unit = std::string(adUnit);
    mBanners.push_back(std::move(b));
    return AdBannerView{mBanners.back().id};
}

void AdSdk::loadBanner(AdBannerView view) {
    if (Banner* b = findById(mBanners, view.id)) {
        // The answer comes at once, with no wait to simulate. Loading again asks again, so in
        // random mode a loaded banner can become unloaded; one already shown stays on screen.
        b->loaded = mServices.fills(AdService::sdk);
    }
}

void AdSdk::showBanner(AdBannerView view) {
    // A banner that is not loaded is ignored rather than shown later, and a second show writes no
    // second event.
    if (Banner* b = findById(mBanners, view.id); b != nullptr && b->loaded && !b->shown) {
        b->shown = true;
        mServices.event("banner", "show", b->unit);
    }
}

void AdSdk::destroyBanner(AdBannerView view) {
    // The event comes before the erase because it reads the banner's unit; a banner never shown
    // goes without an event.
    if (const Banner* b = findById(mBanners, view.id); b != nullptr && b->shown) {
        mServices.event("banner", "destroy", b->unit);
    }
    std::erase_if(mBanners, [&](const Banner& b) { return b.id == view.id; });
}

bool AdSdk::bannerShown(AdBannerView view) const {
    const Banner* b = findById(mBanners, view.id);
    return b != nullptr && b->shown;
}

AdInterstitial AdSdk::createInterstitial(std::string_view adUnit) {
    Interstitial i;
    i.id = mNextId++;
    i.unit = std::string(adUnit);
    mInterstitials.push_back(std::move(i));
    return AdInterstitial{mInterstitials.back().id};
}

void AdSdk::loadInterstitial(AdInterstitial handle) {
    if (Interstitial* i = findById(mInterstitials, handle.id)) {
        i->loaded = mServices.fills(AdService::sdk);
    }
}

bool AdSdk::isLoaded(AdInterstitial handle) const {
    const Interstitial* i = findById(mInterstitials, handle.id);
    return i != nullptr && i->loaded;
}

void AdSdk::showInterstitial(AdInterstitial handle) {
    Interstitial* i = findById(mInterstitials, handle.id);
    if (i == nullptr || !i->loaded) {
        return;
    }
    // A load is good for one showing: isLoaded is false from here until loadInterstitial succeeds
    // again.
    i->loaded = false;
    mServices.event("interstitial", "show");
    AdServices::FullScreen advert;
    advert.kind = AdServices::Kind::interstitial;
    mServices.presentFullScreen(std::move(advert));
}

void AdSdk::destroyInterstitial(AdInterstitial handle) {
    std::erase_if(mInterstitials, [&](const Interstitial& i) { return i.id == handle.id; });
}

// ---- rewarded videos -----------------------------------------------------------------------

bool AdVideos::isReady(std::string_view placement) const {
    // Only the configured placement can be ready; with any other name show ends as failed.
    return mReady && placement == mServices.mConfig.videoPlacement;
}

// Answers through onResult later, from beginFrame: either by way of deliver, or when the advert on
// screen ends.
void AdVideos::show(std::string_view placement, VideoCallback onResult) {
    mServices.event("video", "show");
    // Read before the refill below, which overwrites mReady with the state of the next video.
    const bool ready = isReady(placement);
    // Each attempt sets the service fetching the next video.
    mReady = mServices.fills(AdService::video);
    mRetryIn = kRetrySeconds;
    if (!ready) {
        mServices.deliver(VideoResult::failed, std::move(onResult));
        return;
    }
    const VideoResult outcome = mServices.videoOutcome();
    // Nothing to put on screen: without a window, or with a failed video, the result goes straight
    // to the waiting list.
    if (!mServices.mConfig.window || outcome == VideoResult::failed) {
        mServices.deliver(outcome, std::move(onResult));
        return;
    }
    AdServices::FullScreen advert;
    advert.kind = AdServices::Kind::video;
    advert.outcome = outcome;
    advert.onResult = std::move(onResult);
    // The full length is kept even for a skipped video; with 30 s its remaining time starts at 15.
    advert.length = mServices.mConfig.videoSeconds;
    // A viewer who skips closes the video half way.
    advert.remaining = outcome == VideoResult::skipped ? advert.length * 0.5f : advert.length;
    mServices.presentFullScreen(std::move(advert));
}

// ---- the second network --------------------------------------------------------------------

void AdNetwork::cache(std::string_view location) {
    // Holds at most one advert per location. If the fill is refused, the location stays empty
    // until cache is called again.
    if (!hasCached(location) && mServices.fills(AdService::network)) {
        mCached.emplace_back(location);
    }
}

bool AdNetwork::hasCached(std::string_view location) const {
    return std::find(mCached.begin(), mCached.end(), location) != mCached.end();
}

void AdNetwork::show(std::string_view location) {
    const auto it = std::find(mCached.begin(), mCached.end(), location);
    if (it == mCached.end()) {
        return;
    }
    // The cached advert is used up first; otherwise the cache call at the end would find it still
    // there and fetch nothing.
    mCached.erase(it);
    mServices.event("network2", "show");
    AdServices::FullScreen advert;
    advert.kind = AdServices::Kind::network;
    mServices.presentFullScreen(std::move(advert));
    // Like such networks, it caches the next one at the same place by itself.
    cache(location);
}

// ---- the system ----------------------------------------------------------------------------

AdServices::AdServices(AdConfig config)
    : mConfig(std::move(config)), mRandom(mConfig.seed), mSdk(*this), mVideos(*this), mNetwork(*this) {
    // The first video is fetched at construction, so in ready mode a video can be shown without
    // waiting for a retry.
    mVideos.mReady = fills(AdService::video);
}

AdServices::~AdServices() = default;

// An empty value hands the decision back to the mode. A forced video takes effect at once, whereas
// banners, interstitials and the second network notice it at their next load or cache.
void AdServices::forceFill(AdService service, std::optional<bool> fills) {
    mForced[static_cast<std::size_t>(service)] = fills;
    if (service == AdService::video && fills) {
        mVideos.mReady = *fills;
        mVideos.mRetryIn = AdVideos::kRetrySeconds;
    }
}

// A forced answer outranks the mode. In random mode each question uses up one draw, so the number
// of questions asked shifts the results that follow.
bool AdServices::fills(AdService service) {
    if (const std::optional<bool> forced = mForced[static_cast<std::size_t>(service)]) {
        return *forced;
    }
    switch (mConfig.mode.fill) {
    case AdFill::ready:
        return true;
    case AdFill::none:
        return false;
    case AdFill::random:
        return mRandom.rangeInclusive(0, 1) == 1;
    }
    return false;
}

// Says how a video ends, apart from whether one was available: in mode none a video forced ready
// still fails. In random mode the three results are drawn by index.
VideoResult AdServices::videoOutcome() {
    switch (mConfig.mode.fill) {
    case AdFill::ready:
        return mConfig.mode.outcome;
    case AdFill::none:
        return VideoResult::failed;
    case AdFill::random:
        break;
    }
    static constexpr VideoResult kResults[] = {VideoResult::failed, VideoResult::skipped, VideoResult::finished};
    return kResults[mRandom.index(3)];
}

// Writes one line per event, such as "ad video finished", with the detail added when there is one.
// Without an event stream it does nothing.
void AdServices::event(std::string_view service, std::string_view what, std::string_view detail) {
    if (mConfig.events == nullptr) {
        return;
    }
    std::ostream& out = *mConfig.events;
    out << "ad " << service << ' ' << what;
    if (!detail.empty()) {
        out << ' ' << detail;
    }
    // endl also flushes, so each event can be read from the stream as soon as it happens.
    out << std::endl;
}

void AdServices::presentFullScreen(FullScreen advert) {
    if (!mConfig.window) {
        return; // headless: over as soon as it is shown (videos were answered by the caller)
    }
    mQueue.push_back(std::move(advert));
}

// The result waits here until afterLateUpdate arms it and the following beginFrame hands it out.
void AdServices::deliver(VideoResult result, VideoCallback onResult) {
    mDue.push_back(Due{result, std::move(onResult)});
}

// Needs a queue that is not empty. The advert is moved out and removed before its callback runs,
// so a callback that shows another advert finds the queue in order. For other kinds the result is
// ignored.
void AdServices::finishFront(VideoResult result) {
    FullScreen advert = std::move(mQueue.front());
    mQueue.pop_front();
    if (advert.kind == Kind::video) {
        event("video", videoResultName(result));
        if (advert.onResult) {
            advert.onResult(result);
        }
    }
}

// Works in a fixed order: refetch a missing video, hand out the armed results, then advance the
// front advert. At most one full-screen advert ends per frame.
void AdServices::beginFrame(World& /*world*/, float unscaledDt) {
    // A video the service could not fetch is tried again every second.
    if (!mVideos.mReady) {
        // Unscaled time, so the retry runs on at the same pace when the game's clock is slowed or
        // stopped.
        mVideos.mRetryIn -= unscaledDt;
        if (mVideos.mRetryIn <= 0.0f) {
            mVideos.mRetryIn = AdVideos::kRetrySeconds;
            mVideos.mReady = fills(AdService::video);
        }
    }
    // Results of the videos shown up to the end of the last frame's update. Their callbacks may
    // show more, which are answered a frame later.
    // Armed ones are the older ones, at the front.
    const auto armed = std::find_if_not(mDue.begin(), mDue.end(), [](const Due& d) { return d.armed; });
    if (armed != mDue.begin()) {
        // Moved to a separate list before any callback runs, because a callback may show another
        // video and so append to mDue while this loop is under way.
        mDelivering.assign(std::make_move_iterator(mDue.begin()), std::make_move_iterator(armed));
        mDue.erase(mDue.begin(), armed);
        for (Due& d : mDelivering) {
            event("video", videoResultName(d.result));
            if (d.onResult) {
                d.onResult(d.result);
            }
        }
        mDelivering.clear();
    }
    if (mQueue.empty()) {
        return;
    }
    FullScreen& front = mQueue.front();
    // Tested before the countdown, so a video closed in its last moment counts as skipped.
    // finishFront removes the advert that front refers to, so front must not be touched
    // afterwards.
    if (front.closeRequested) {
        finishFront(VideoResult::skipped);
        return;
    }
    if (front.kind != Kind::video) {
        return; // an interstitial stays until it is closed
    }
    // Only the front advert counts down; those behind it keep their full time until their turn.
    front.remaining -= unscaledDt;
    if (front.remaining <= 0.0f) {
        finishFront(front.outcome);
    }
}

// Arms whatever is waiting, including results queued by callbacks in this frame's beginFrame. A
// result queued after this step stays unarmed through the next beginFrame and is delivered one
// frame later.
void AdServices::afterLateUpdate(World& /*world*/) {
    for (Due& d : mDue) {
        d.armed = true;
    }
}

// Paints the shown banners first and the front full-screen advert over them, and also takes the
// press on its close button.
void AdServices::drawOverlay(DrawList& out, gui::Context& gui, TextLayout& layout, const TextMeasure& measure,
                             const Screen& screen) {
    if (!mConfig.window) {
        return;
    }
    const Rect whole{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    // Never below 1, so on a small screen the strips and the button keep their base size.
    const float unit = std::max(screen.scale, 1.0f);
    TextStyle style;
    style.richText = false;
    style.clip = whole;

    // Banners: the standard 320 x 50 strip at the top centre, one under the other.
    const float bannerWidth = std::min(320.0f * unit, whole.width);
    // At a scale of 2 the strip is 640 by 100, with its width cut to the screen's when that is
    // narrower.
    const float bannerHeight = 50.0f * unit;
    float y = 0.0f;
    for (const AdSdk::Banner& b : mSdk.mBanners) {
        if (!b.shown) {
            continue;
        }
        DrawRect strip;
        strip.rect = Rect{(whole.width - bannerWidth) * 0.5f, y, bannerWidth, bannerHeight};
        strip.clip = whole;
        strip.color = Color{0.95f, 0.85f, 0.3f, 1.0f};
        out.addRect(strip);
        style.fontSize = 16.0f * unit;
        style.color = Color::black();
        layout.inRect(out, "Advertisement", style, strip.rect, TextAnchor::middleCenter, measure);
        // Only shown banners move the next one down, so a hidden banner leaves no gap.
        y += bannerHeight;
    }

    if (mQueue.empty()) {
        return;
    }
    FullScreen& front = mQueue.front();
    DrawRect backdrop;
    backdrop.rect = whole;
    backdrop.clip = whole;
    backdrop.color = Color{0.05f, 0.05f, 0.08f, 1.0f};
    out.addRect(backdrop);

    style.color = Color::white();
    style.fontSize = std::round(0.06f * whole.height);
    const std::string_view title = front.kind == Kind::video ? "Rewarded video" : "Advertisement";
    layout.inRect(out, title, style, whole, TextAnchor::middleCenter, measure);
    if (front.kind == Kind::video) {
        char buffer[48];
        // Rounded up, so 0.2 s left still reads 1; the max keeps a negative rest from being
        // displayed.
        const auto seconds = static_cast<int>(std::ceil(std::max(front.remaining, 0.0f)));
        // Formats into the local buffer and writes no more than its size; end marks where the text
        // stops, as no terminator is written.
        const auto end = fmt::format_to_n(buffer, sizeof(buffer), "Reward in {} s", seconds).out;
        style.fontSize = std::round(0.035f * whole.height);
        // On a screen 1000 high the font is 35, and the line's box starts at 552.5, just under the
        // centred title.
        const Rect below{0.0f, whole.height * 0.5f + style.fontSize * 1.5f, whole.width, style.fontSize * 1.5f};
        layout.inRect(out, std::string_view(buffer, static_cast<std::size_t>(end - buffer)), style, below,
                      TextAnchor::middleCenter, measure);
    }
    // The larger of the two sizes wins: at scale 1 and height 1080 the button is 86.4 high and 216
    // wide, set 8 from the top and right edges.
    const float closeSize = std::max(44.0f * unit, 0.08f * whole.height);
    const Rect close{whole.width - closeSize * 2.5f - 8.0f * unit, 8.0f * unit, closeSize * 2.5f, closeSize};
    if (gui.button(close, kCloseLabel)) {
        // Only a request: the advert stays queued until the next beginFrame ends it, so the queue
        // does not change while it is being drawn.
        front.closeRequested = true;
    }
}

} // namespace platform
