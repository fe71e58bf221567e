#pragma once
// The music choice: three tracks or no music, kept in "MusicTrack". Exactly one of the three
// track objects (or the no-music object) is active.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <vector>

namespace game {

class SelectMus final : public platform::Behaviour {
public:
    /// One object per music track (at least three are used).
    std::vector<platform::Handle<platform::GameObject>> Tracks;
    /// Shown when no music is chosen.
    platform::Handle<platform::GameObject> noaudio;

    void start() override;
    /// The next choice: track 1, 2, 3, no music, track 1 again...
    void SelectTrack();
    /// Shows the stored choice; a stored value outside 0 to 3 changes nothing.
    void UpdateTrack();

    /// Scales the tracks' volumes (as the scene gives them) by the music volume setting.
    void applyMusicVolume(float volume);

    static void reflect(platform::TypeBuilder<SelectMus>& t);

private:
    std::vector<float> mBaseVolumes;
};

} // namespace game
