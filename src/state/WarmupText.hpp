#pragma once
// The warm-up read-out of a wave map: the seconds left before the wave ("ZOMBIES IN 12"), then
// "ZOMBIES ARE COMING!" once it begins ("ROBOTS ..." for a robot wave). Its WaveManager writes the
// inputs, the colours (it fades them out) and, while fading, the pixel offset; the text is drawn
// again only when what it shows or the screen width changes.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/ScreenText.hpp"

#include <cstdint>

namespace game {

class WarmupText final : public platform::Behaviour {
public:
    /// Seconds left of the warm-up.
    float warmupGui = 0.0F;
    bool waveBegins = false;
    bool waveComplete = false;
    bool robot = false;
    platform::Color textColor = platform::Color::white();
    /// Fractions of the screen width and height from the bottom left; the vertical one also as a
    /// working value that the fade moves.
    float horizontalOffset = 0.5F;
    float verticalOffset = 0.6F;
    float verticalOffsetAmt = 0.6F;
    float fontScale = 0.06F;

    void awake() override;
    void update() override;

    /// The screen text drawing it (on this object), or null.
    platform::ScreenText* screenText() const { return mText.get(); }

    static void reflect(platform::TypeBuilder<WarmupText>& t);

private:
    platform::Handle<platform::ScreenText> mText;
    std::int32_t mShownSeconds = -1;
    bool mShownBegins = false;
    bool mShownComplete = false;
    bool mShownRobot = false;
    float mShownWidth = 0.0F;
};

} // namespace game
