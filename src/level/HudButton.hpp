#pragma once
// An on-screen button of the level's overlay (pause, reload, ...) that works the same named input
// as its key: `Press` (the button's click) holds the input for the next frame, so the player reads
// it exactly as a key press. The names are those of docs/controls.md.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace game {

class HudButton final : public platform::Behaviour {
public:
    /// The input the button works ("pause", "reload", ...).
    std::string input;

    void Press();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<HudButton>& t);
};

} // namespace game
