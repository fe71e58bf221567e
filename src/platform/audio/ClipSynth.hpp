#pragma once
// The game's sounds, made from short recipes when the audio system starts: no sound files ship
// with the game. Every clip is mono at 44100 Hz and the same on every run (a fixed noise seed per
// recipe). docs/audio.md lists the names, lengths and what each one is for.

#include "platform/audio/AudioClip.hpp"

#include <string_view>
#include <vector>

namespace platform {

struct ClipRecipeInfo {
    std::string_view name;
    /// Seconds.
    float length = 0.0f;
    bool loop = false;
};

/// The recipes, in the order synthesiseGameClips makes them.
const std::vector<ClipRecipeInfo>& gameClipRecipes();
/// Makes every recipe's clip.
std::vector<AudioClip> synthesiseGameClips();
/// Makes one clip by name; an empty clip (no samples) for an unknown name.
AudioClip synthesiseClip(std::string_view name);

} // namespace platform
