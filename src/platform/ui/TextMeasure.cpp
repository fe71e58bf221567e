/*
 * Estimates a line's width without a font, as half the font size for each code point.
 */
#include "platform/ui/TextMeasure.hpp"

namespace platform {

int codePointCount(std::string_view utf8) {
    int n = 0;
    for (const char c : utf8) {
        // Continuation bytes have the bits 10 at the top, so a two-byte "é" counts once, through
        // its lead byte.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) {
            ++n;
        }
    }
    return n;
}

float ApproximateTextMeasure::width(std::string_view line, float fontSize) const {
    return kAdvance * fontSize * static_cast<float>(codePointCount(line));
}

} // namespace platform
