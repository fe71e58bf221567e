#pragma once

#include "platform/scene/Behaviour.hpp"

namespace platform {

class AudioSystem;

/// Where the sound is heard from (registered as "AudioListener"): its object's pose. With several
/// enabled, the one enabled last hears; with none, the listener stays at the origin.
class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    void leave();
    AudioSystem* mSystem = nullptr;
};

} // namespace platform
