/*
 * Splits marked-up text into coloured spans in a single pass from left to right. Spans are offsets
 * into the source, so tags are skipped and no text is copied. A small stack remembers the colour
 * outside each open colour tag, and a closing tag restores it. Whatever does not parse as a tag
 * remains part of the surrounding span.
 */
#include "platform/ui/RichText.hpp"

#include <array>

namespace platform {
namespace {

// A colour tag opened inside 16 others is left in the text as written.
constexpr std::size_t kMaxDepth = 16;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Six digits leave alpha at 1; with eight, a final "80" gives 128 / 255, about 0.5. The output is
// written after every digit has parsed, so a bad one leaves it alone.
bool parseHex(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) {
        return false;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

bool parseColorValue(std::string_view value, Color& out) {
    // The length test keeps a lone quote from serving as both opening and closing quote, which
    // would make size() - 2 wrap around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        return parseHex(value.substr(1), out);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 11> kNames{{
        {"red", Color::red()},
        {"yellow", Color::yellow()},
        {"green", Color::green()},
        {"white", Color::white()},
        {"black", Color::black()},
        {"clear", Color::clear()},
        {"blue", {0, 0, 1, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    }};
    // Names match exactly, including case, so "Red" is refused.
    for (const Named& n : kNames) {
        if (n.name == value) {
            out = n.color;
            return true;
        }
    }
    return false;
}

void parseRichText(std::string_view text, Color base, std::vector<RichSpan>& out) {
    out.clear();
    std::array<Color, kMaxDepth> stack{};
    std::size_t depth = 0;
    Color current = base;
    std::uint32_t spanBegin = 0;

    auto close = [&](std::size_t end) {
        // Skips empty stretches, such as those between adjacent tags or at the very start.
        if (end > spanBegin) {
            out.push_back({spanBegin, static_cast<std::uint32_t>(end), current});
        }
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t closeAt = text.find('>', i + 1);
        if (closeAt == std::string_view::npos) {
            // With no '>' ahead, no further tag can be complete, so the rest is plain text.
            break;
        }
        const std::string_view tag = text.substr(i + 1, closeAt - i - 1);
        Color tagColor;
        bool understood = true;
        Color next = current;
        if (tag.starts_with("color=") && parseColorValue(tag.substr(6), tagColor)) {
            if (depth == kMaxDepth) {
                understood = false;
            } else {
                stack[depth++] = current;
                // Alpha is scaled by the base, not by the enclosing tag, so nesting does not fade
                // twice: a tag alpha of 0.5 on a base of 0.5 gives 0.25 at any depth.
                next = Color{tagColor.r, tagColor.g, tagColor.b, tagColor.a * base.a};
            }
        } else if (tag == "/color" && depth > 0) {
            next = stack[--depth];
        } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
            understood = false;
        }
        if (!understood) {
            // Moves on by one character, not past the '>', so a real tag inside the failed one is
            // still found: in "<<b>" the second '<' starts a valid tag.
            ++i;
            continue;
        }
        // The span ends in the old colour before the new one takes over. In
        // "a<color=red>5</color>" this gives [0, 1) in the base colour and [12, 13) in red. Even
        // <b> splits a span, with the same colour on both sides.
        close(i);
        current = next;
        i = closeAt + 1;
        spanBegin = static_cast<std::uint32_t>(i);
    }
    close(text.size());
}

} // namespace platform
