#pragma once
// The kill read-out of a wave map: "Killed Zombies: " followed by the kills ("Destroyed Robots: "
// for a robot wave, "Kicked Aliens: " for an alien one). Its WaveManager writes the inputs; the
// text is drawn again only when an input or the screen width changes.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/ScreenText.hpp"

#include <cstdint>

namespace game {

class WaveText final : public platform::Behaviour {
public:
    /// Inputs: waveGui2 is the kill count; the others (the target, "Page", "Kid") only redraw.
    std::int32_t waveGui = 0;
    std::int32_t waveGui2 = 0;
    std::int32_t waveGui3 = 0;
    std::int32_t waveGui4 = 0;
    std::int32_t waveGui5 = 0;
    /// The inputs as last drawn.
    std::int32_t oldWaveGui = -1;
    std::int32_t oldWaveGui2 = -1;
    std::int32_t oldWaveGui3 = -1;
    std::int32_t oldWaveGui4 = -1;
    std::int32_t oldWaveGui5 = -1;
    float oldWidth = 0.0F;
    platform::Color textColor = platform::Color::white();
    /// Fractions of the screen width and height from the bottom left, and of its height.
    float horizontalOffset = 0.5F;
    float verticalOffset = 0.9F;
    float fontScale = 0.04F;
    bool robot = false;
    bool alien = false;

    void awake() override;
    void update() override;

    static void reflect(platform::TypeBuilder<WaveText>& t);

private:
    platform::Handle<platform::ScreenText> mText;
    bool mOldRobot = false;
    bool mOldAlien = false;
};

} // namespace game
