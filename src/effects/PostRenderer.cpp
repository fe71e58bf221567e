/*
 * Keeps one material whose shader values serve as the effect's memory: each rendered frame reads
 * the last roll and colour offset back from it, moves them on, then draws the picture through it.
 * The steps count frames, not seconds, so a higher frame rate makes the look change faster.
 */
#include "effects/PostRenderer.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/RenderImage.hpp"
#include "platform/scene/World.hpp"

namespace game {

void PostRenderer::awake() {
    _material = platform::Material(kShader);
    // The texture name is read here only; changing the field later does not reach the material.
    _material.setTexture("_SecondaryTex", texture);
    _material.setFloat("_OffsetPosY", 0.0f);
    _material.setFloat("_OffsetColor", 0.01f);
    _material.setFloat("_OffsetDistortion", 480.0f);
    _material.setFloat("_Intensity", 0.74f);
}

void PostRenderer::advance() {
    platform::Random& random = world().random();
    _material.setFloat("_OffsetNoiseX", random.rangeClosed(-0.3f, 0.3f));
    _material.setFloat("_OffsetNoiseY", random.rangeClosed(-0.3f, 0.3f));

    // The roll starts rarely and each frame moves a random part of the way back to rest.
    const float roll = _material.getFloat("_OffsetPosY");
    if (roll > 0.0f) {
        // Taking away at most the roll itself keeps it from crossing zero: 0.008 lands between 0
        // and 0.008.
        _material.setFloat("_OffsetPosY", roll - random.rangeClosed(0.0f, roll));
    } else if (roll < 0.0f) {
        _material.setFloat("_OffsetPosY", roll + random.rangeClosed(0.0f, -roll));
    } else if (random.rangeInclusive(0, 149) == 1) {
        _material.setFloat("_OffsetPosY", random.rangeClosed(-0.01f, 0.01f));
    }

    const float colour = _material.getFloat("_OffsetColor");
    if (colour > 0.003f) {
        // From 0.01 this takes about seven frames to reach 0.003, then waits for a 1 in 400 chance
        // to jump again.
        _material.setFloat("_OffsetColor", colour - 0.001f);
    } else if (random.rangeInclusive(0, 399) == 1) {
        _material.setFloat("_OffsetColor", random.rangeClosed(0.003f, 0.01f));
    }

    // Chosen afresh each frame, so the 480 set in awake is replaced before the first draw.
    _material.setFloat("_OffsetDistortion",
                       random.rangeInclusive(0, 14) == 1 ? random.rangeClosed(500.0f, 1000.0f) : 10000.0f);
}

void PostRenderer::onRenderImage(platform::RenderImage& image) {
    advance();
    image.blit(_material);
}

std::string PostRenderer::validate() const {
    return platform::isImageEffectShader(kShader)
               ? std::string{}
               : std::string("image-effect shader \"") + kShader + "\" not found (expected the file content/shaders/" +
                     kShader + ".frag)";
}

void PostRenderer::reflect(platform::TypeBuilder<PostRenderer>& t) {
    t.field("texture", &PostRenderer::texture);
}

} // namespace game
