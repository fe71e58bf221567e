#pragma once
// Colour mark-up in texts: "<color=red>5</color>" or "<color=#ff000080>". Tags nest; a tag that is
// not understood stays in the text as written. <b> and <i> are accepted and dropped (the UI has one
// face per font).

#include "platform/core/Math.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// A stretch of visible text, [begin, end) in the marked-up source, in one colour.
struct RichSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    Color color;
};

/// Replaces `out` with the visible stretches of `text`. Untagged text has `base`; a tag's colour
/// replaces red, green and blue and multiplies its alpha by the base alpha (so fading a text fades
/// its coloured words too). Reuses `out`'s memory.
void parseRichText(std::string_view text, Color base, std::vector<RichSpan>& out);

/// A colour name (red, yellow, green, white, black, clear, blue, cyan, magenta, grey or gray) or
/// "#rrggbb" / "#rrggbbaa". False, leaving `out` alone, for anything else.
bool parseColorValue(std::string_view value, Color& out);

} // namespace platform
