#include "platform/app/GameLoop.hpp"

#include "platform/app/AppServices.hpp"
#include "platform/app/Events.hpp"
#include "platform/app/ProgressNotice.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Frame k of a paced stretch starts no earlier than k frame lengths after the stretch began, so
// a slow frame is caught up by the next ones instead of shifting everything after it.
class Pacer {
public:
    void frame(bool on, float dt) {
        if (!on) {
            mPacing = false;
            return;
        }
        if (!mPacing) {
            mPacing = true;
            mStart = Clock::now();
            mFrames = 0;
        }
        ++mFrames;
        const std::chrono::duration<double> due(static_cast<double>(dt) * static_cast<double>(mFrames));
        std::this_thread::sleep_until(mStart + std::chrono::duration_cast<Clock::duration>(due));
    }

private:
    bool mPacing = false;
    Clock::time_point mStart;
    std::int64_t mFrames = 0;
};

void bench(World& world, FramePresenter* window, std::int64_t frames, float dt, std::ostream& out) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        if (window != nullptr && !window->pollEvents(world)) {
            break;
        }
        world.beginFrame(dt);
        if (window != nullptr) {
            window->present(world);
        } else {
            world.dispatchGui();
        }
        world.endFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (ms.empty()) {
        return;
    }
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
    const auto p99Index = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1;
    out << fmt::format("bench frames {} median {:.3f} ms p99 {:.3f} ms", n, median, ms[p99Index]) << std::endl;
}

} // namespace

int runGameLoop(GameLoopConfig config) {
    World world(WorldConfig{config.seed, config.types, config.store});
    if (config.prepareWorld) {
        config.prepareWorld(world);
    }
    config.scenes.applyTo(world.scenes());
    world.scenes().setLoader(config.loader);
    EventPrinter events(world, *config.out);
    std::optional<Automation> automation;
    if (config.script) {
        automation.emplace(world, std::move(*config.script), std::move(config.commands), *config.out);
        automation->setRecording(config.record);
    }
    if (!world.loadSceneNow(config.startScene)) {
        *config.err << fmt::format("escapade: the start scene \"{}\" did not load (the log says why)",
                                   config.startScene)
                    << std::endl;
        return 1;
    }
    if (!config.notice.empty()) {
        showProgressNotice(world, config.notice);
        *config.out << "notice " << config.notice << std::endl;
    }
    if (config.benchFrames) {
        bench(world, config.presenter, *config.benchFrames, config.dt, *config.out);
        events.quit();
        return 0;
    }
    // A window runs until the player closes it; a headless run without a script stops by itself.
    const bool endless = automation.has_value() || config.presenter != nullptr;
    const std::int64_t limit =
        config.frames.value_or(endless ? std::numeric_limits<std::int64_t>::max() : kDefaultHeadlessFrames);
    // The game asks to quit through the app services (a quit button, leaving the app).
    const AppServices* services = world.system<AppServices>();
    std::int64_t stepped = 0;
    bool scriptQuit = false;
    Pacer pacer;
    for (;;) {
        if (automation) {
            const Automation::Status status = automation->advance();
            if (status == Automation::Status::failed) {
                *config.err << automation->error().text() << std::endl;
                return 1;
            }
            if (status != Automation::Status::stepFrame) {
                scriptQuit = status == Automation::Status::quit;
                break;
            }
        }
        if (stepped >= limit) {
            break;
        }
        FramePresenter* window = config.presenter;
        if (window != nullptr && !window->pollEvents(world)) {
            break; // the player closed the window
        }
        // A window runs in real time; scripted runs keep the fixed frame length so they repeat.
        const bool fixed = window == nullptr || automation.has_value() || config.record != nullptr;
        const float dt = window != nullptr ? window->frameTime(config.dt, fixed) : config.dt;
        pacer.frame(automation && automation->realtime(), dt);
        world.beginFrame(dt);
        if (window != nullptr) {
            window->present(world); // draws the view, runs the GUI pass, draws the UI
        } else {
            world.dispatchGui();
        }
        world.endFrame();
        ++stepped;
        if (automation) {
            automation->frameStepped(dt);
        }
        if (services != nullptr && services->quitRequested()) {
            break;
        }
    }
    // A replay of this recording must end on the same frame, however the run ended.
    if (config.record != nullptr && !scriptQuit) {
        *config.record << stepped << " quit" << std::endl;
    }
    events.quit();
    return 0;
}

} // namespace platform
