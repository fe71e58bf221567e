/*
 * Runs one wave from warm-up to release and feeds the two read-outs it creates. start() clears the
 * run's keys, builds the read-outs and starts waveRoutine(), which prepares the spawners, counts
 * down, releases them and finally hands over to fadeRoutine(). Both routines advance one step per
 * frame and share the text handles and the colours tempColor and tempColor2, so the fade relies on
 * the full alpha that waveRoutine() sets. Independently of them, update() copies the kill count
 * and the progress keys to the kill texts.
 */
#include "state/WaveManager.hpp"

#include "kit/NpcSpawnPoint.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/ProgressKeys.hpp"
#include "state/ScreenReadout.hpp"
#include "state/WarmupText.hpp"
#include "state/WaveText.hpp"

#include <algorithm>
#include <limits>

namespace game {

namespace {

/// "Level" × 5, saturated.
std::int32_t killTarget(std::int32_t level) {
    // The product is formed in 64 bits so that it cannot overflow before the clamp: level 3 gives
    // 15, and level 500,000,000 gives 2,500,000,000, which is cut to 2,147,483,647.
    const std::int64_t v = static_cast<std::int64_t>(level) * 5;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// Makes the read-out from `templ` at the origin with `rotation`; null without a template.
platform::GameObject* makeReadout(platform::World& world, const platform::TemplateRef& templ, platform::Quat rotation) {
    const platform::GameObject* prototype = templ.get();
    if (prototype == nullptr) {
        return nullptr;
    }
    return &world.instantiate(*prototype, platform::Vec3{0.0F}, rotation);
}

template <typename T>
std::vector<platform::Handle<T>> allUnder(const platform::GameObject& root) {
    std::vector<platform::Handle<T>> out;
    // The order found here matters, because both() and start() pick the second text by its index,
    // 1.
    for (T* t : root.getAllInChildren<T>(true)) {
        out.emplace_back(t);
    }
    return out;
}

} // namespace

template <typename T, typename F>
void WaveManager::both(const platform::Handle<T>& main, const std::vector<platform::Handle<T>>& all, F f) {
    // The main text is reached through its own handle and the list supplies only entry 1. With one
    // entry just the main text is written, and with three the last is left alone. The two checks
    // are independent, so a null main handle does not stop entry 1 from being written.
    if (T* t = main.get()) {
        f(*t);
    }
    if (all.size() > 1) {
        if (T* t = all[1].get()) {
            f(*t);
        }
    }
}

void WaveManager::start() {
    platform::World& w = world();
    platform::KeyStore& store = w.store();
    // Level is read for the target but is not among the keys cleared below, so it survives the
    // start of a run.
    killzombies = killTarget(readKey(store, keys::Level));
    // update() treats zero in Page and Kid as nothing to report, so values left from an earlier
    // run would make it write the kill texts on each frame.
    for (const std::string_view k : {keys::Kid, keys::Page, keys::Vexlin, keys::EndLevel, keys::GoldLevel}) {
        storeKey(store, k, 0);
    }
    // Each link of this chain may be missing; the player handle then keeps the value it had.
    if (platform::GameObject* camera = w.findWithTag("MainCamera")) {
        if (const kit::PlayerCameraRig* rig = camera->get<kit::PlayerCameraRig>()) {
            FPSPlayerComponent = platform::Handle<kit::PlayerLink>(rig->playerLink());
        }
    }
    asource = platform::Handle<platform::AudioSource>(gameObject().get<platform::AudioSource>());
    if (platform::AudioSource* a = asource.get()) {
        a->spatialBlend = 0.0F;
    }

    const platform::Quat rotation = transform().rotation();
    if (platform::GameObject* gui = makeReadout(w, waveGuiObj, rotation)) {
        waveGuiObjInstance = platform::Handle<platform::GameObject>(gui);
        WaveText = platform::Handle<game::WaveText>(gui->get<game::WaveText>());
        WaveText2 = allUnder<game::WaveText>(*gui);
        both(WaveText, WaveText2, [this](game::WaveText& t) {
            t.waveGui2 = killedNpcs;
            t.waveGui3 = killzombies;
        });
    }
    if (platform::GameObject* gui = makeReadout(w, warmupGuiObj, rotation)) {
        warmupGuiObjInstance = platform::Handle<platform::GameObject>(gui);
        WarmupText = platform::Handle<game::WarmupText>(gui->get<game::WarmupText>());
        WarmupText2 = allUnder<game::WarmupText>(*gui);
        if (const game::WarmupText* t = WarmupText.get()) {
            // The text's own colour becomes the base of the fade; the routines change only its
            // alpha.
            tempColor = t->textColor;
            // screenText() returns what WarmupText::awake() stored, so this handle is filled only
            // if awake() has already run on the new instance. An empty handle means the routines
            // skip the colour of that text.
            WarmupScreenText1 = platform::Handle<platform::ScreenText>(t->screenText());
        }
        if (WarmupText2.size() > 1) {
            if (const game::WarmupText* t = WarmupText2[1].get()) {
                tempColor2 = t->textColor;
                WarmupScreenText2 = platform::Handle<platform::ScreenText>(t->screenText());
            }
        }
        both(WarmupText, WarmupText2, [this](game::WarmupText& t) { t.warmupGui = countDown; });
    }
    startRoutine("waveRoutine", waveRoutine());
    if (robot) {
        both(WaveText, WaveText2, [](game::WaveText& t) { t.robot = true; });
    }
    if (alien) {
        both(WaveText, WaveText2, [](game::WaveText& t) { t.alien = true; });
    }
}

platform::Routine WaveManager::waveRoutine() {
    // The countdown restarts from warmupTime, replacing whatever value the field held when start()
    // first showed it.
    countDown = warmupTime;
    both(WarmupText, WarmupText2, [this](game::WarmupText& t) { t.warmupGui = countDown; });
    NpcsToSpawn = 0;
    killedNpcs = 0;
    waveNumber = 1;
    // Full alpha whatever the text's own colour had; fadeRoutine() counts down from this 1.
    tempColor.a = 1.0F;
    tempColor2.a = 1.0F;
    both(WarmupText, WarmupText2, [](game::WarmupText& t) { t.waveBegins = false; });
    // The pointer into waves is used only in the loop below, which has no suspension point, so the
    // vector cannot change under it between frames.
    const MultiDimensionalInt* first = waves.empty() ? nullptr : &waves[0];
    for (std::size_t i = 0; i < NpcSpawners.size(); ++i) {
        kit::NpcSpawnPoint* spawner = NpcSpawners[i].get();
        if (spawner == nullptr) {
            continue;
        }
        // Counts and delays are matched to spawners by position. With three spawners and counts 5
        // and 8, NpcsToSpawn becomes 13 and the third spawner keeps its own npcsToSpawn. An empty
        // spawner handle still uses up its index, but its count is not added.
        if (first != nullptr && i < first->NpcCounts.size()) {
            spawner->npcsToSpawn = first->NpcCounts[i];
            // Added in 64 bits and clamped, so large counts saturate instead of overflowing.
            NpcsToSpawn = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                static_cast<std::int64_t>(NpcsToSpawn) + first->NpcCounts[i], std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
        }
        if (first != nullptr && i < first->NpcDelay.size()) {
            spawner->spawnDelay = first->NpcDelay[i];
        }
        // Held back until releaseSpawners() runs at the end of the countdown.
        spawner->pauseSpawning = true;
        spawner->spawnedCount = 0;
        spawner->huntPlayer = false;
        spawner->unlimitedSpawning = false;
    }

    for (;;) {
        const platform::Clock& clock = world().clock();
        // Keeps the text at its resting height during the warm-up; only fadeRoutine() moves the
        // working value away from it.
        both(WarmupText, WarmupText2, [](game::WarmupText& t) { t.verticalOffsetAmt = t.verticalOffset; });
        // With the default startTime of -512 the limit is -509, so the countdown runs from a clock
        // time of 0. A startTime of 10 would hold it until the clock passes 13.
        if (clock.time() > startTime + 3.0F) {
            both(WarmupText, WarmupText2, [](game::WarmupText& t) { t.waveComplete = false; });
            countDown -= clock.deltaTime();
            both(WarmupText, WarmupText2, [this](game::WarmupText& t) { t.warmupGui = countDown; });
        }
        if (platform::ScreenText* s = WarmupScreenText1.get()) {
            s->setColor(tempColor);
        }
        if (platform::ScreenText* s = WarmupScreenText2.get()) {
            s->setColor(tempColor2);
        }
        // The wave begins the first time the countdown runs out, with or without its sound.
        if (countDown <= 0.0F && !fxPlayed) {
            releaseSpawners();
            both(WarmupText, WarmupText2, [this](game::WarmupText& t) {
                t.waveBegins = true;
                if (robot) {
                    t.robot = true;
                }
            });
            // countDown stays at or below zero on the following frames, so without this latch the
            // release and the sound would repeat on each of them.
            fxPlayed = true;
            if (!waveStartFx.empty()) {
                if (platform::AudioSource* a = asource.get()) {
                    a->playOneShot(waveStartFx, 1.0F);
                }
            }
        }
        // The countdown runs on below zero to leave the wave-begins message up for about 2.75 s.
        // Clearing fxPlayed cannot trigger the release again, because this routine ends here.
        if (countDown <= -2.75F) {
            startRoutine("fadeRoutine", fadeRoutine());
            fxPlayed = false;
            co_return;
        }
        co_await platform::nextFrame();
    }
}

void WaveManager::releaseSpawners() {
    for (const platform::Handle<kit::NpcSpawnPoint>& h : NpcSpawners) {
        if (kit::NpcSpawnPoint* spawner = h.get()) {
            spawner->pauseSpawning = false;
        }
    }
}

// Fades the warm-up texts out and then deactivates their objects. Alpha drops by 1 per second of
// clock time, so from 1 the fade lasts about one second, in which the texts sink by 0.05 of the
// screen height, for example from 0.6 to 0.55. Position and colour go straight to the screen
// texts, because WarmupText::update() redraws for neither.
platform::Routine WaveManager::fadeRoutine() {
    for (;;) {
        const float dt = world().clock().deltaTime();
        tempColor.a -= dt;
        tempColor2.a -= dt;
        const platform::Screen screen = readoutScreen(world());
        auto place = [&screen, dt](game::WarmupText& t) {
            t.verticalOffsetAmt -= 0.05F * dt;
            if (platform::ScreenText* s = t.screenText()) {
                s->setPixelOffset(platform::pixelOffsetFor({t.horizontalOffset, t.verticalOffsetAmt}, screen));
            }
        };
        both(WarmupText, WarmupText2, place);
        if (platform::ScreenText* s = WarmupScreenText1.get()) {
            s->setColor(tempColor);
        }
        if (platform::ScreenText* s = WarmupScreenText2.get()) {
            s->setColor(tempColor2);
        }
        // Both alphas fall on each frame even when there is no second text, so a missing one
        // cannot keep the routine running.
        if (tempColor.a <= 0.0F && tempColor2.a <= 0.0F) {
            both(WarmupText, WarmupText2, [](game::WarmupText& t) { t.gameObject().setActive(false); });
            co_return;
        }
        co_await platform::nextFrame();
    }
}

void WaveManager::update() {
    const platform::KeyStore& store = world().store();
    const std::int32_t page = readKey(store, keys::Page);
    const std::int32_t kid = readKey(store, keys::Kid);
    const game::WaveText* main = WaveText.get();
    // Without a main text nothing is written, not even to entry 1. A non-zero Page or Kid makes
    // the copy happen on each frame; WaveText compares its inputs itself, so equal values cost no
    // redraw.
    if (main == nullptr || (main->waveGui2 == killedNpcs && page == 0 && kid == 0)) {
        return;
    }
    both(WaveText, WaveText2, [&](game::WaveText& t) {
        t.waveGui2 = killedNpcs;
        t.waveGui3 = killzombies;
        t.waveGui4 = page;
        t.waveGui5 = kid;
    });
}

void WaveManager::reflect(platform::TypeBuilder<WaveManager>& t) {
    t.field("FPSPlayerComponent", &WaveManager::FPSPlayerComponent)
        .field("NpcSpawners", &WaveManager::NpcSpawners)
        .field("waves", &WaveManager::waves)
        .field("warmupTime", &WaveManager::warmupTime)
        .field("startTime", &WaveManager::startTime)
        .field("countDown", &WaveManager::countDown)
        .field("NpcsToSpawn", &WaveManager::NpcsToSpawn)
        .field("killzombies", &WaveManager::killzombies)
        .field("CountNpc", &WaveManager::CountNpc);
    reflectLink(t);
    t.field("waveNumber", &WaveManager::waveNumber)
        .field("waveStartFx", &WaveManager::waveStartFx)
        .field("asource", &WaveManager::asource)
        .field("fxPlayed", &WaveManager::fxPlayed)
        .field("waveGuiObj", &WaveManager::waveGuiObj)
        .field("waveGuiObjInstance", &WaveManager::waveGuiObjInstance)
        .field("WaveText", &WaveManager::WaveText)
        .field("WaveText2", &WaveManager::WaveText2)
        .field("warmupGuiObj", &WaveManager::warmupGuiObj)
        .field("warmupGuiObjInstance", &WaveManager::warmupGuiObjInstance)
        .field("WarmupText", &WaveManager::WarmupText)
        .field("WarmupText2", &WaveManager::WarmupText2)
        .field("tempColor", &WaveManager::tempColor)
        .field("tempColor2", &WaveManager::tempColor2)
        .field("WarmupScreenText1", &WaveManager::WarmupScreenText1)
        .field("WarmupScreenText2", &WaveManager::WarmupScreenText2)
        .field("robot", &WaveManager::robot)
        .field("alien", &WaveManager::alien);
}

} // namespace game
