/*
 * Tints the whole screen with a strength that flash() raises and update() lowers and redraws.
 */
#include "kit/PainOverlay.hpp"

#include "kit/ScreenFader.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenImage.hpp"

#include <algorithm>

namespace kit {

void PainOverlay::awake() {
    mImage = &fullScreenImage(gameObject());
    coverScreen(*mImage, color, alpha, world());
}

// With the default values, 5 damage gives 0.1 and is lifted to 0.15, while 20 gives 0.4; a further
// hit stops at 0.45.
void PainOverlay::flash(float damage) {
    alpha = std::min(maxAlpha, alpha + std::max(minimumFlash, damage * alphaPerDamage));
}

void PainOverlay::update() {
    platform::ScreenImage* image = mImage.get();
    if (image == nullptr) {
        return;
    }
    // Unscaled time lets the flash fade even while the time scale is 0.
    alpha = platform::moveTowards(alpha, 0.0F, fadeSpeed * world().clock().unscaledDeltaTime());
    coverScreen(*image, color, alpha, world());
}

void PainOverlay::reflect(platform::TypeBuilder<PainOverlay>& t) {
    t.field("color", &PainOverlay::color)
        .field("alpha", &PainOverlay::alpha)
        .field("maxAlpha", &PainOverlay::maxAlpha)
        .field("fadeSpeed", &PainOverlay::fadeSpeed)
        .field("alphaPerDamage", &PainOverlay::alphaPerDamage)
        .field("minimumFlash", &PainOverlay::minimumFlash);
}

} // namespace kit
