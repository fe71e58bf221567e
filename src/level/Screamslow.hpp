#pragma once
// A scream that slows down with slow motion: its pitch follows the time scale each frame, and the
// object removes itself 10 s after it starts.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class AudioSource;
}

namespace game {

class Screamslow final : public platform::Behaviour {
public:
    platform::Handle<platform::AudioSource> otherfx;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<Screamslow>& t);
};

} // namespace game
