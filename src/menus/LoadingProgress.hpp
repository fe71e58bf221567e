#pragma once
// What the loading screen shows while it waits: a bar that fills over the wait and a spinner
// that turns, so the player sees the game is alive.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"

namespace game {

class LoadingProgress final : public platform::Behaviour {
public:
    /// Filled from 0 to 1 over `duration` scaled seconds.
    platform::Handle<platform::UiImage> bar;
    /// The dots of the spinner, lit one after the other.
    std::vector<platform::Handle<platform::UiImage>> dots;
    float duration = 2.0f;
    /// Dots lit per second.
    float spinRate = 8.0f;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<LoadingProgress>& t);

private:
    float mElapsed = 0.0f;
};

} // namespace game
