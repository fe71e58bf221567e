/*
 * Keeps the stored music choice and the track objects in step. SelectTrack moves the stored number
 * on and calls UpdateTrack, which switches the objects to match. At the start the volumes are read
 * before the setting is applied, since applyMusicVolume scales from them.
 */
#include "menus/SelectMus.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr std::int32_t kTrackCount = 3;
constexpr std::int32_t kNoMusic = 3;

} // namespace

void SelectMus::start() {
    mBaseVolumes.clear();
    for (const auto& track : Tracks) {
        const platform::GameObject* o = track.get();
        const platform::AudioSource* source = o != nullptr ? o->get<platform::AudioSource>() : nullptr;
        // A missing track still adds an entry, so that an index means the same track in both
        // lists.
        mBaseVolumes.push_back(source != nullptr ? source->volume : 1.0f);
    }
    const platform::AppServices* app = appServices(world());
    applyMusicVolume(app != nullptr ? app->settingFloat("/audio/music", 0.8f) : 0.8f);
    UpdateTrack();
}

void SelectMus::SelectTrack() {
    platform::KeyStore& store = world().store();
    const std::int32_t next = platform::addSaturating(readKey(store, keys::MusicTrack), 1);
    // From 2 the choice goes to 3, no music; from 3 the sum is 4 and wraps to 0.
    storeKey(store, keys::MusicTrack, next > kNoMusic ? 0 : next);
    UpdateTrack();
}

void SelectMus::UpdateTrack() {
    const std::int32_t chosen = readKey(world().store(), keys::MusicTrack);
    if (chosen < 0 || chosen > kNoMusic) {
        return;
    }
    for (std::int32_t i = 0; i < kTrackCount; ++i) {
        if (static_cast<std::size_t>(i) < Tracks.size()) {
            setShown(Tracks[static_cast<std::size_t>(i)], i == chosen);
        }
    }
    // With 3 stored, no index in the loop matched, so the tracks are off and this object shows
    // alone.
    setShown(noaudio, chosen == kNoMusic);
}

void SelectMus::applyMusicVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = 0; i < Tracks.size() && i < mBaseVolumes.size(); ++i) {
        if (platform::GameObject* o = Tracks[i].get()) {
            if (auto* source = o->get<platform::AudioSource>()) {
                // Scaled from the kept volume, so repeated calls do not add up: 0.5 at a setting
                // of 0.8 gives 0.4 each time.
                source->volume = mBaseVolumes[i] * v;
            }
        }
    }
}

void SelectMus::reflect(platform::TypeBuilder<SelectMus>& t) {
    t.field("Tracks", &SelectMus::Tracks).field("noaudio", &SelectMus::noaudio);
    t.operation("SelectTrack", &SelectMus::SelectTrack).operation("UpdateTrack", &SelectMus::UpdateTrack);
}

} // namespace game
