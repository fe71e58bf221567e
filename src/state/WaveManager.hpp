#pragma once
// The wave of a map that fights in waves: it resets the level's per-run keys, gives the spawn
// points their counts and delays, holds them back for a warm-up countdown, releases them when it
// ends (playing the wave-start sound when there is one), fades the warm-up read-out away, and keeps
// the kill read-out up to date. It starts one wave and never ends the level itself.

#include "kit/PlayerLink.hpp"
#include "kit/WaveLink.hpp"
#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/MultiDimensionalInt.hpp"

#include <cstdint>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
} // namespace platform

namespace kit {
class NpcSpawnPoint;
} // namespace kit

namespace game {

class WarmupText;
class WaveText;

class WaveManager final : public kit::WaveLink {
public:
    /// The player's hub, found through the main camera's rig at start.
    platform::Handle<kit::PlayerLink> FPSPlayerComponent;
    std::vector<platform::Handle<kit::NpcSpawnPoint>> NpcSpawners;
    /// Only entry 0 (the first wave) is used.
    std::vector<MultiDimensionalInt> waves;
    /// Seconds of warm-up before the wave.
    float warmupTime = 30.0F;
    /// The countdown runs while the scaled clock is more than 3 s past this time.
    float startTime = -512.0F;
    /// Seconds left of the warm-up; negative once the wave runs.
    float countDown = 0.0F;
    std::int32_t NpcsToSpawn = 0;
    /// "Level" × 5, shown with the kills.
    std::int32_t killzombies = 0;
    std::int32_t CountNpc = 0;
    // killedNpcs is the link's field.
    std::int32_t waveNumber = 0;
    platform::AssetRef waveStartFx;
    platform::Handle<platform::AudioSource> asource;
    bool fxPlayed = false;
    platform::TemplateRef waveGuiObj;
    platform::Handle<platform::GameObject> waveGuiObjInstance;
    platform::Handle<game::WaveText> WaveText;
    std::vector<platform::Handle<game::WaveText>> WaveText2;
    platform::TemplateRef warmupGuiObj;
    platform::Handle<platform::GameObject> warmupGuiObjInstance;
    platform::Handle<game::WarmupText> WarmupText;
    std::vector<platform::Handle<game::WarmupText>> WarmupText2;
    platform::Color tempColor = platform::Color::white();
    platform::Color tempColor2 = platform::Color::white();
    platform::Handle<platform::ScreenText> WarmupScreenText1;
    platform::Handle<platform::ScreenText> WarmupScreenText2;
    bool robot = false;
    bool alien = false;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<WaveManager>& t);

private:
    platform::Routine waveRoutine();
    platform::Routine fadeRoutine();
    /// The kill texts and the warm-up texts that are written: the main one and entry 1.
    template <typename T, typename F>
    static void both(const platform::Handle<T>& main, const std::vector<platform::Handle<T>>& all, F f);
    void releaseSpawners();
};

} // namespace game
