/*
 * Paints square RGBA images from formulas, one texel at a time, and keeps a table of ready-made
 * descriptions to paint from. makeTexture walks the rows and asks sample for the colour at each
 * texel's centre; sample picks a formula by kind and builds the irregular ones on hashed lattice
 * noise. Colours stay in floats until toByte turns each channel into a byte. Nothing is carried
 * from one texel to the next, so a pixel depends on the description and its own position alone.
 */
#include "platform/render/Texture.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// Unsigned arithmetic wraps on overflow by definition, which the large multipliers rely on. The
// shifts fold high bits into the low ones, which matters because hash01 keeps just the low 24.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    return h ^ (h >> 16u);
}

// A float holds every 24-bit integer exactly, so dividing by the largest one, 16777215, gives 0 to
// 1 with both ends reachable.
float hash01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) & 0xffffffu) /
           16777215.0f;
}

// Smooth value noise that tiles with period `period` cells.
float valueNoise(float x, float y, int period, std::uint32_t seed) {
    // floor rather than a plain cast, so negative coordinates round down: -0.25 gives cell -1 and
    // fraction 0.75.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // A C++ remainder takes the sign of the dividend, hence the added period and second remainder.
    // With period 4, cell -1 becomes 3 and cell 4 becomes 0, which joins the last cell to the
    // first. The period must be above zero.
    auto cell = [&](int cx, int cy) {
        return hash01(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    // Smoothstep easing: 0.25 becomes 0.15625. Its slope is zero at both ends, so no creases show
    // along the cell lines.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
    const float b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Adds four layers of valueNoise, each with twice the cells and half the strength of the one
// before. It uses up seeds from seed to seed + 3, so a caller wanting a second, unrelated pattern
// has to offset its seed.
float fractal(float u, float v, int period, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        const int p = period << octave;
        sum += amplitude * valueNoise(u * static_cast<float>(p), v * static_cast<float>(p), p,
                                      seed + static_cast<std::uint32_t>(octave));
        amplitude *= 0.5f;
    }
    // The amplitudes 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so this brings the sum back to
    // 0 to 1.
    return sum / 0.9375f;
}

Color mix(Color a, Color b, float t) {
    return lerp(a, b, t);
}

// Surface patterns mostly work out a weight from 0 to 1 and blend the two colours with it; the
// overlay shapes put their outline in the alpha channel instead.
Color sample(const TextureDesc& d, float u, float v) {
    const auto n = static_cast<float>(std::max(1, d.repeats));
    switch (d.kind) {
    case TextureKind::solid:
        return d.primary;
    case TextureKind::checker: {
        const int cx = static_cast<int>(std::floor(u * n));
        const int cy = static_cast<int>(std::floor(v * n));
        // A step to the next check changes cx or cy by one and flips the low bit of the sum. With
        // n at 8, u 0.3 and v 0.1 give cells 2 and 0, an even sum, so primary.
        return ((cx + cy) & 1) == 0 ? d.primary : d.secondary;
    }
    case TextureKind::noise:
        return mix(d.secondary, d.primary, fractal(u, v, d.repeats, d.seed));
    case TextureKind::wood: {
        // Rings around a distant axis, bent by noise, with fine grain.
        const float bend = fractal(u, v, 2, d.seed) * 2.0f;
        // 6.2831853 is one full turn of the sine, so bend shifts the pattern by up to two whole
        // rings.
        const float rings = std::sin((u * n + bend) * 6.2831853f) * 0.5f + 0.5f;
        // Cells 16 times longer along v than along u turn the noise into streaks. Its quarter
        // share and the rings' three quarters add up to at most 1.
        const float grain = valueNoise(u * 64.0f, v * 4.0f, 64, d.seed + 7u) * 0.25f;
        return mix(d.secondary, d.primary, std::clamp(rings * 0.75f + grain, 0.0f, 1.0f));
    }
    case TextureKind::tiles: {
        const float fu = u * n - std::floor(u * n);
        const float fv = v * n - std::floor(v * n);
        // Grout is cut from the low sides of a tile; the next tile's grout closes the others. With
        // 4 repeats over 256 texels a tile spans 64, and the line is three texels wide, as centres
        // 0.5, 1.5 and 2.5 lie below 0.04 * 64 = 2.56.
        const bool grout = fu < 0.04f || fv < 0.04f;
        // Hashing the whole-number cell gives one shade to the whole tile.
        const float shade = 0.9f + 0.1f * hash01(static_cast<int>(u * n), static_cast<int>(v * n), d.seed);
        const Color tile{d.primary.r * shade, d.primary.g * shade, d.primary.b * shade, d.primary.a};
        return grout ? d.secondary : tile;
    }
    case TextureKind::grass: {
        // Cells four times longer along v than along u make the blades upright strokes; the
        // patches below carry more of the weight.
        const float blades = valueNoise(u * 96.0f, v * 24.0f, 96, d.seed);
        const float patches = fractal(u, v, 4, d.seed + 3u);
        return mix(d.secondary, d.primary, std::clamp(0.35f * blades + 0.65f * patches, 0.0f, 1.0f));
    }
    case TextureKind::brick: {
        const float rows = n;
        const float row = std::floor(v * rows);
        // Odd rows slide by half a brick: row 3 gives 0.5, row 4 gives 0.
        const float offset = std::fmod(row, 2.0f) * 0.5f;
        // Half as many columns as rows makes a brick twice as wide as it is high, which is why the
        // mortar limits differ. With 8 repeats over 256 texels a brick is 64 by 32, and both 0.05
        // * 64 and 0.1 * 32 come to 3.2 texels.
        const float cols = n * 0.5f;
        const float fu = (u * cols + offset) - std::floor(u * cols + offset);
        const float fv = v * rows - row;
        const bool mortar = fu < 0.05f || fv < 0.1f;
        const int brickX = static_cast<int>(std::floor(u * cols + offset));
        const float shade = 0.8f + 0.2f * hash01(brickX, static_cast<int>(row), d.seed);
        const float speck = 0.9f + 0.1f * valueNoise(u * 128.0f, v * 128.0f, 128, d.seed + 5u);
        const Color brick{d.primary.r * shade * speck, d.primary.g * shade * speck, d.primary.b * shade * speck, 1.0f};
        return mortar ? d.secondary : brick;
    }
    case TextureKind::fabric: {
        const float threads = n * 4.0f;
        const float wu = std::sin(u * threads * 6.2831853f) * 0.5f + 0.5f;
        const float wv = std::sin(v * threads * 6.2831853f) * 0.5f + 0.5f;
        // Alternates like a checkerboard which thread lies on top, and that thread supplies the
        // shading. The weight stays between 0.55 and 1, so the weave never sinks to plain
        // secondary.
        const bool over = (static_cast<int>(u * threads) + static_cast<int>(v * threads)) % 2 == 0;
        return mix(d.secondary, d.primary, 0.55f + 0.45f * (over ? wu : wv));
    }
    case TextureKind::disc:
    case TextureKind::ring: {
        // Distance from the centre in radii, with a one-texel soft edge.
        const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
        // r is 1 at the middle of each side, so one texel measures 2 / size in the same units:
        // 0.015625 at 128 texels.
        const float edge = 2.0f / static_cast<float>(std::max(1, d.size));
        float alpha = std::clamp((1.0f - r) / edge, 0.0f, 1.0f);
        if (d.kind == TextureKind::ring) {
            // Beyond 0.82 the band keeps its full alpha; the inside keeps a quarter as a faint
            // filling.
            alpha *= std::clamp((r - 0.82f) / edge, 0.0f, 1.0f) + 0.25f * std::clamp((0.82f - r) / edge, 0.0f, 1.0f);
        }
        return Color{d.primary.r, d.primary.g, d.primary.b, d.primary.a * alpha};
    }
    case TextureKind::flash: {
        // A muzzle flash seen down the barrel: a hot round core and `repeats` tapering spikes,
        // both fading to clear at the rim, so an additive quad shows no edge.
        const float x = (u - 0.5f) * 2.0f;
        const float y = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(x * x + y * y);
        const float core = std::exp(-r * r * 10.0f);
        // The absolute cosine peaks once every half turn, so the factor of 0.5 yields exactly
        // `repeats` spikes: 6 repeats put one every 60 degrees.
        const float angle = std::atan2(y, x) * static_cast<float>(std::max(1, d.repeats)) * 0.5f;
        const float spike = std::pow(std::abs(std::cos(angle)), 16.0f) * std::clamp(1.0f - r, 0.0f, 1.0f);
        // The exponential alone would still leave about 0.025 at the rim, or 6 of 255, so the last
        // factor pulls it to zero from r 0.75 outwards.
        const float glow = 0.5f * std::exp(-r * r * 3.0f) * std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
        const float alpha = std::clamp(core + spike + glow, 0.0f, 1.0f);
        return Color{d.primary.r, d.primary.g, d.primary.b, d.primary.a * alpha};
    }
    case TextureKind::scope: {
        // A rifle scope's eyepiece: black round the lens, darkening towards its rim, with fine
        // cross hairs that thicken into posts in the outer half.
        const float x = (u - 0.5f) * 2.0f;
        const float y = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(x * x + y * y);
        const float texel = 2.0f / static_cast<float>(std::max(1, d.size));
        const float outside = std::clamp((r - 0.96f) / (2.0f * texel), 0.0f, 1.0f);
        // Squared when alpha is formed, so the shading starts gently and reaches 0.65 * 0.65 =
        // 0.4225 at 0.96, where the solid surround begins.
        const float vignette = 0.65f * std::clamp((r - 0.72f) / 0.24f, 0.0f, 1.0f);
        // The smaller coordinate is the distance to the nearer axis, so one test draws both hairs;
        // the larger one tells how far out along the hair the texel lies.
        const float across = std::min(std::abs(x), std::abs(y));
        const float halfWidth = std::max(std::abs(x), std::abs(y)) > 0.5f ? 0.012f : 0.0025f;
        const float hair = std::clamp((halfWidth + texel - across) / texel, 0.0f, 1.0f);
        const float alpha = std::max({outside, vignette * vignette, hair});
        return Color{d.primary.r, d.primary.g, d.primary.b, alpha};
    }
    case TextureKind::scorch: {
        // Soot thickest at the centre, thinning out over the outer half; the rim is bent by noise
        // so that no blot looks stamped, and it never reaches the texture's edge.
        const float x = (u - 0.5f) * 2.0f;
        const float y = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(x * x + y * y);
        // Noise moves the rim between 0.70 and 0.86, short of the nearest side at 1. With the rim
        // at 0.78, soot is at full strength inside 0.33.
        const float rim = 0.78f + 0.16f * (fractal(u, v, 3, d.seed) - 0.5f);
        const float fade = std::clamp((rim - r) / 0.45f, 0.0f, 1.0f);
        const float soft = fade * fade * (3.0f - 2.0f * fade);
        const float patches = fractal(u, v, 6, d.seed + 11u);
        // Primary comes first here, so a higher weight means more burnt ground. With patches at
        // 0.5 it climbs from 0.2 at the centre to 0.38 at r 0.6.
        const Color c = mix(d.primary, d.secondary, std::clamp(patches * 0.8f + r * 0.3f - 0.2f, 0.0f, 1.0f));
        return Color{c.r, c.g, c.b, std::clamp(soft * (0.85f + 0.3f * patches), 0.0f, 1.0f)};
    }
    case TextureKind::vignette: {
        // Rounded-square rings (a superellipse, so the edges stay straight): clear inside 0.45 of
        // the way out, full at the very edge, easing in between.
        const float x = (u - 0.5f) * 2.0f;
        const float y = (v - 0.5f) * 2.0f;
        // Two square roots make a fourth root. A corner comes to about 1.19, which the clamp below
        // brings back to 1.
        const float r = std::sqrt(std::sqrt(x * x * x * x + y * y * y * y));
        const float t = std::clamp((r - 0.45f) / 0.55f, 0.0f, 1.0f);
        return Color{d.primary.r, d.primary.g, d.primary.b, t * t * (3.0f - 2.0f * t)};
    }
    case TextureKind::cross:
    case TextureKind::xmark: {
        // Four ticks from 0.3 to 0.95 radii along the axes (cross) or the diagonals (xmark): a
        // white core half a tick wide and a dark rim around it.
        float x = (u - 0.5f) * 2.0f;
        float y = (v - 0.5f) * 2.0f;
        if (d.kind == TextureKind::xmark) {
            // Turning by 45 degrees lays the diagonals on the axes, so both kinds share the code
            // below. rx holds the new x because y still needs the old one.
            const float rx = (x - y) * 0.70710678f;
            y = (x + y) * 0.70710678f;
            x = rx;
        }
        const float along = std::max(std::abs(x), std::abs(y));
        const float across = std::min(std::abs(x), std::abs(y));
        const float texel = 2.0f / static_cast<float>(std::max(1, d.size));
        const float core = 0.09f;
        const float rim = core + 3.0f * texel;
        const float inTick =
            std::clamp((along - 0.3f) / texel, 0.0f, 1.0f) * std::clamp((0.95f - along) / texel, 0.0f, 1.0f);
        const float coverage = inTick * std::clamp((rim - across) / texel, 0.0f, 1.0f);
        // White also stops three texels short of the tick's ends, so the dark rim closes round all
        // its sides.
        const float white = std::clamp((core - across) / texel, 0.0f, 1.0f) *
                            std::clamp((along - 0.3f - 3.0f * texel) / texel, 0.0f, 1.0f) *
                            std::clamp((0.95f - 3.0f * texel - along) / texel, 0.0f, 1.0f);
        const Color c = mix(d.secondary, d.primary, white);
        return Color{c.r, c.g, c.b, coverage};
    }
    }
    // Reached only by a value outside the enumerators, since each of them has a case that returns.
    return d.primary;
}

std::uint8_t toByte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

struct NamedTexture {
    const char* name;
    TextureDesc desc;
};

// Built on the first call and kept until the program ends, which lets builtinTexture hand out
// pointers into it. Change the fixed length together with the rows: a left-over slot would hold a
// null name, which the name lookups cannot take.
const std::array<NamedTexture, 16>& builtins() {
    static const std::array<NamedTexture, 16> kTextures{{
        {"white", {TextureKind::solid, 4, Color::white(), Color::white(), 1, 1}},
        {"checker", {TextureKind::checker, 256, {0.85f, 0.85f, 0.85f, 1}, {0.35f, 0.35f, 0.38f, 1}, 8, 1}},
        {"noise", {TextureKind::noise, 256, {0.8f, 0.8f, 0.8f, 1}, {0.45f, 0.45f, 0.45f, 1}, 4, 2}},
        {"wood", {TextureKind::wood, 256, {0.62f, 0.42f, 0.24f, 1}, {0.42f, 0.26f, 0.13f, 1}, 6, 3}},
        {"tiles", {TextureKind::tiles, 256, {0.9f, 0.9f, 0.86f, 1}, {0.55f, 0.55f, 0.52f, 1}, 4, 4}},
        {"grass", {TextureKind::grass, 256, {0.36f, 0.62f, 0.22f, 1}, {0.16f, 0.36f, 0.1f, 1}, 4, 5}},
        {"brick", {TextureKind::brick, 256, {0.66f, 0.28f, 0.2f, 1}, {0.78f, 0.76f, 0.7f, 1}, 8, 6}},
        {"fabric", {TextureKind::fabric, 256, {0.3f, 0.36f, 0.62f, 1}, {0.18f, 0.22f, 0.42f, 1}, 8, 7}},
        {"disc", {TextureKind::disc, 128, Color::white(), Color::clear(), 1, 1}},
        {"ring", {TextureKind::ring, 128, Color::white(), Color::clear(), 1, 1}},
        {"flash", {TextureKind::flash, 128, Color::white(), Color::clear(), 6, 1}},
        {"scope", {TextureKind::scope, 1024, {0.0f, 0.0f, 0.0f, 1}, Color::clear(), 1, 1}},
        {"crosshair", {TextureKind::cross, 128, Color::white(), {0.05f, 0.05f, 0.05f, 1}, 1, 1}},
        {"hitmarker", {TextureKind::xmark, 128, Color::white(), {0.05f, 0.05f, 0.05f, 1}, 1, 1}},
        {"scorch", {TextureKind::scorch, 128, {0.04f, 0.035f, 0.03f, 1}, {0.2f, 0.13f, 0.07f, 1}, 1, 9}},
        {"vignette", {TextureKind::vignette, 128, Color::white(), Color::clear(), 1, 1}},
    }};
    return kTextures;
}

} // namespace

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::clear();
    }
    // Widened before multiplying so a large image cannot overflow int. At width 4, pixel (1, 2) is
    // number 9 and starts at byte 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    const auto channel = [&](std::size_t k) { return static_cast<float>(rgba[i + k]) / 255.0f; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

// Matches the exact spelling, case included. A new kind needs a row here as well as a case in
// sample.
std::optional<TextureKind> parseTextureKind(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, TextureKind>, 16> kKinds{
        {{"solid", TextureKind::solid},
         {"checker", TextureKind::checker},
         {"noise", TextureKind::noise},
         {"wood", TextureKind::wood},
         {"tiles", TextureKind::tiles},
         {"grass", TextureKind::grass},
         {"brick", TextureKind::brick},
         {"fabric", TextureKind::fabric},
         {"disc", TextureKind::disc},
         {"ring", TextureKind::ring},
         {"cross", TextureKind::cross},
         {"xmark", TextureKind::xmark},
         {"flash", TextureKind::flash},
         {"scope", TextureKind::scope},
         {"scorch", TextureKind::scorch},
         {"vignette", TextureKind::vignette}}};
    for (const auto& [n, k] : kKinds) {
        if (n == name) {
            return k;
        }
    }
    return std::nullopt;
}

Image makeTexture(const TextureDesc& desc) {
    Image img;
    // The upper limit caps the pixel store at 4096 * 4096 * 4 bytes, 64 MiB; a size of zero or
    // less gives a single texel.
    img.width = img.height = std::clamp(desc.size, 1, 4096);
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    std::size_t i = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // The half step samples texel centres, so u and v stay off 0 and 1, where a pattern
            // would start its next cell. The loop order must match the row-by-row index in
            // Image::pixel.
            const Color c = sample(desc, (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width),
                                   (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height));
            img.rgba[i++] = toByte(c.r);
            img.rgba[i++] = toByte(c.g);
            img.rgba[i++] = toByte(c.b);
            img.rgba[i++] = toByte(c.a);
        }
    }
    return img;
}

const TextureDesc* builtinTexture(std::string_view name) {
    for (const NamedTexture& t : builtins()) {
        if (name == t.name) {
            return &t.desc;
        }
    }
    return nullptr;
}

std::vector<std::string> builtinTextureNames() {
    std::vector<std::string> out;
    for (const NamedTexture& t : builtins()) {
        out.emplace_back(t.name);
    }
    return out;
}

} // namespace platform
