/*
 * Paints one image across the screen and moves its alpha towards clear or opaque a step per frame.
 * awake binds the image, fade picks the direction and starting alpha, and update advances alpha
 * until it meets the target. Layout and tint are set again on each update, so a changed screen
 * size takes effect mid-fade.
 */
#include "kit/ScreenFader.hpp"

#include "kit/NumberReadout.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenImage.hpp"

#include <algorithm>

namespace kit {

platform::ScreenImage& fullScreenImage(platform::GameObject& object) {
    if (auto* image = object.get<platform::ScreenImage>()) {
        return *image;
    }
    auto& image = object.add<platform::ScreenImage>();
    image.setTexture(platform::AssetRef{"tex", "white"});
    return image;
}

void coverScreen(platform::ScreenImage& image, platform::Color color, float alpha, const platform::World& world) {
    const platform::Screen screen = currentScreen(world);
    const platform::Vec3 point = image.transform().position();
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    // The screen point counts as a fraction of the screen: at (0.5, 0.5) on 1920x1080 the offset
    // is (-960, -540).
    image.setPixelRect({-point.x * w, -point.y * h, w, h});
    image.setColor({color.r * 0.5F, color.g * 0.5F, color.b * 0.5F, std::clamp(alpha, 0.0F, 1.0F) * 0.5F});
}

void ScreenFader::awake() {
    mImage = &fullScreenImage(gameObject());
    coverScreen(*mImage, color, alpha, world());
}

void ScreenFader::fade(bool toBlackFade, float seconds) {
    toBlack = toBlackFade;
    duration = std::max(seconds, 0.0F);
    // Restarts from the far end, so a call made mid-fade jumps instead of carrying on from the
    // current alpha.
    alpha = toBlack ? 0.0F : 1.0F;
    fading = true;
    if (platform::ScreenImage* image = mImage.get()) {
        coverScreen(*image, color, alpha, world());
    }
}

void ScreenFader::update() {
    platform::ScreenImage* image = mImage.get();
    if (image == nullptr) {
        return;
    }
    if (fading) {
        const float target = toBlack ? 1.0F : 0.0F;
        // Share of the full range covered this frame: 0.02 s of a 2.5 s fade gives 0.008. A zero
        // duration finishes in one step without dividing.
        const float step = duration > 0.0F ? world().clock().unscaledDeltaTime() / duration : 1.0F;
        alpha = platform::moveTowards(alpha, target, step);
        if (alpha == target) {
            fading = false;
            if (!toBlack) {
                world().destroy(gameObject());
            }
        }
    }
    coverScreen(*image, color, alpha, world());
}

void ScreenFader::reflect(platform::TypeBuilder<ScreenFader>& t) {
    t.field("color", &ScreenFader::color)
        .field("alpha", &ScreenFader::alpha)
        .field("toBlack", &ScreenFader::toBlack)
        .field("duration", &ScreenFader::duration)
        .field("fading", &ScreenFader::fading);
    t.operation("FadeToBlack", &ScreenFader::fadeToBlack);
    t.operation("FadeFromBlack", &ScreenFader::fadeFromBlack);
}

} // namespace kit
