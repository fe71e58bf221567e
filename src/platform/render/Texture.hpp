#pragma once
// Procedural textures, so maps need no image files and never look flat. Deterministic: the same
// description always gives the same pixels.

#include "platform/core/Math.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// RGBA8 pixels, rows bottom to top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Color pixel(int x, int y) const;
};

/// disc and ring are white shapes on a clear ground (the touch controls); cross (four ticks
/// round an open centre) and xmark (four diagonal ticks) are white with a dark rim, so they read
/// over bright and dark ground alike (the reticle and the hit marker). flash is a white star with a
/// soft core on a clear ground (muzzle flashes, drawn additively); scope is a rifle scope's black
/// surround with a clear round lens and cross hairs (the primary colour). scorch is the blot an
/// explosion leaves: a round patch of soot (primary) mottled with burnt ground (secondary), its
/// ragged rim fading softly to clear. vignette is clear in the middle and thickens to the primary
/// colour towards the edges and corners (the flash of pain round the view).
enum class TextureKind {
    solid,
    checker,
    noise,
    wood,
    tiles,
    grass,
    brick,
    fabric,
    disc,
    ring,
    cross,
    xmark,
    flash,
    scope,
    scorch,
    vignette
};

struct TextureDesc {
    TextureKind kind = TextureKind::checker;
    int size = 256;
    Color primary = Color::white();
    Color secondary{0.5f, 0.5f, 0.5f, 1.0f};
    /// Pattern repeats across the texture (checks, tiles, brick rows, weave threads).
    int repeats = 8;
    std::uint32_t seed = 1;
};

std::optional<TextureKind> parseTextureKind(std::string_view name);
Image makeTexture(const TextureDesc& desc);

/// The built-in named textures ("tex:brick" in scene data): checker, noise, wood, tiles, grass,
/// brick, fabric, white, disc, ring, flash, scope, crosshair, hitmarker, scorch, vignette. Null for an unknown name.
const TextureDesc* builtinTexture(std::string_view name);
std::vector<std::string> builtinTextureNames();

} // namespace platform
