/*
 * Polls the key store each frame and brings the map-choice screen in line with it: the non-stop
 * cover, the ceiling of the unlock counter and three pairs of marks. Because it polls, an option
 * toggled by Menu shows here without a call between the two.
 */
#include "menus/Maps.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

// Non-stop mode opens once the last story levels are won.
constexpr std::int32_t kNonStopUnlock = 60;
// The highest value "LevelUnlock" keeps: every story level open.
constexpr std::int32_t kUnlockCap = 61;

// Sets both marks every time, so one is on and the other off whatever state they were in before.
void showMarks(const platform::KeyStore& store, std::string_view key, const platform::Handle<platform::GameObject>& on,
               const platform::Handle<platform::GameObject>& off) {
    const bool set = flagOn(store, key);
    setShown(on, set);
    setShown(off, !set);
}

} // namespace

void Maps::update() {
    platform::KeyStore& store = world().store();
    const std::int32_t unlocked = readKey(store, keys::LevelUnlock);
    if (unlocked >= kNonStopUnlock) {
        setShown(UnlockNonstopmode, false);
    }
    // A counter of 75 is written back as 61, while 60 is left alone.
    if (unlocked > kUnlockCap - 1) {
        storeKey(store, keys::LevelUnlock, kUnlockCap);
    }
    showMarks(store, keys::Easy, Easycheck, Easycheck2);
    showMarks(store, keys::Robot, Easyrobotcheck, Easyrobotcheck2);
    showMarks(store, keys::Vorna, Easyvornacheck, Easyvornacheck2);
}

void Maps::reflect(platform::TypeBuilder<Maps>& t) {
    t.field("UnlockNonstopmode", &Maps::UnlockNonstopmode)
        .field("Easycheck", &Maps::Easycheck)
        .field("Easycheck2", &Maps::Easycheck2)
        .field("Easyrobotcheck", &Maps::Easyrobotcheck)
        .field("Easyrobotcheck2", &Maps::Easyrobotcheck2)
        .field("Easyvornacheck", &Maps::Easyvornacheck)
        .field("Easyvornacheck2", &Maps::Easyvornacheck2);
}

} // namespace game
