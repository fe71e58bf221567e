/*
 * Animates the loading bar and the spinner from one running time, mElapsed. It only draws: Loading
 * times the scene change by itself, so duration has to match Loading::kWait for the bar to fill
 * just as the scene opens.
 */
#include "menus/LoadingProgress.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <cmath>

namespace game {

void LoadingProgress::start() {
    mElapsed = 0.0f;
    if (platform::UiImage* b = bar.get()) {
        b->setFillAmount(0.0f);
    }
}

void LoadingProgress::update() {
    mElapsed += world().clock().deltaTime();
    if (platform::UiImage* b = bar.get()) {
        // A duration of 0 or less shows a full bar instead of dividing by zero.
        b->setFillAmount(duration > 0.0f ? mElapsed / duration : 1.0f);
    }
    if (dots.empty()) {
        return;
    }
    const auto count = static_cast<long>(dots.size());
    // With 8 dots at 8 per second, 1.25 seconds give 10, and 10 % 8 lights dot 2. The return above
    // keeps count from being 0 here.
    const long lit = static_cast<long>(std::floor(mElapsed * spinRate)) % count;
    for (long i = 0; i < count; ++i) {
        if (platform::UiImage* dot = dots[static_cast<std::size_t>(i)].get()) {
            // The lit dot and a fading tail behind it.
            const long behind = (lit - i + count) % count;
            // Adding count keeps the distance from going negative: with 8 dots and dot 1 lit, dot
            // 7 is (1 - 7 + 8) % 8 = 2 behind and gets 0.35.
            const float alpha = behind == 0 ? 1.0f : behind == 1 ? 0.6f : behind == 2 ? 0.35f : 0.15f;
            platform::Color c = dot->color;
            c.a = alpha;
            dot->setColor(c);
        }
    }
}

void LoadingProgress::reflect(platform::TypeBuilder<LoadingProgress>& t) {
    t.field("bar", &LoadingProgress::bar)
        .field("dots", &LoadingProgress::dots)
        .field("duration", &LoadingProgress::duration)
        .field("spinRate", &LoadingProgress::spinRate);
}

} // namespace game
