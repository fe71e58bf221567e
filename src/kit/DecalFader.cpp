/*
 * Ages a mark, fades its material's alpha near the end and then switches the object off instead of
 * destroying it, so it can be used again. awake records the original alpha, onEnable restores it
 * and resets the age, and update drives the fade and calls retire.
 */
#include "kit/DecalFader.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

namespace kit {

namespace {
constexpr const char* kColor = "_Color";
}

void DecalFader::awake() {
    if (!markRenderer.alive()) {
        markRenderer = platform::Handle<platform::MeshRenderer>(gameObject().get<platform::MeshRenderer>());
    }
    if (platform::MeshRenderer* r = markRenderer.get()) {
        // Taken once, before a fade has changed the material; reading it again on reuse would pick
        // up the faded value.
        mBaseAlpha = r->material().getColor(kColor).a;
    }
}

void DecalFader::onEnable() {
    mAge = 0.0F;
    setAlpha(mBaseAlpha);
}

void DecalFader::update() {
    mAge += world().clock().deltaTime();
    if (mAge >= lifetime) {
        retire();
        return;
    }
    const float left = lifetime - mAge;
    // With a lifetime of 12 and a fadeTime of 2, age 11 leaves 1 s and gives half the base alpha.
    // A fadeTime of 0 keeps the mark at full alpha until it retires.
    if (fadeTime > 0.0F && left < fadeTime) {
        setAlpha(mBaseAlpha * left / fadeTime);
    }
}

void DecalFader::setAlpha(float alpha) {
    if (platform::MeshRenderer* r = markRenderer.get()) {
        platform::Material& m = r->material();
        platform::Color c = m.getColor(kColor);
        c.a = alpha;
        m.setColor(kColor, c);
    }
}

void DecalFader::retire() {
    if (platform::Transform* h = home.get(); h != nullptr && transform().parent() != h) {
        transform().setParent(h, true);
    }
    gameObject().setActive(false);
}

std::string DecalFader::validate() const {
    // Written as negated comparisons so that NaN is refused as well.
    if (!(lifetime > 0.0F) || !(fadeTime >= 0.0F)) {
        return "lifetime must be above 0 seconds and fadeTime at least 0";
    }
    return {};
}

void DecalFader::reflect(platform::TypeBuilder<DecalFader>& t) {
    t.field("lifetime", &DecalFader::lifetime)
        .field("fadeTime", &DecalFader::fadeTime)
        .field("home", &DecalFader::home)
        .field("markRenderer", &DecalFader::markRenderer);
}

} // namespace kit
