#pragma once
// A message to the player across the top of the screen, drawn by the immediate GUI, until they
// click it away or the scene changes. The program shows one when it had to repair the saved
// progress, saying what was recovered and where the damaged file is kept.

#include "platform/scene/Behaviour.hpp"

#include <string>

namespace platform {

class World;

class ProgressNotice final : public Behaviour {
public:
    /// The object's name, for automation and tests.
    static constexpr const char* kObjectName = "ProgressNotice";

    std::string text;

    void onGUI() override;
};

/// Puts the notice over the current scene (an object of its own, named kObjectName).
ProgressNotice& showProgressNotice(World& world, std::string text);

} // namespace platform
