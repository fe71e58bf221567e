/*
 * Collects a frame's rectangles and texts in separate arrays, while a command list keeps the
 * drawing order across both. A text owns a contiguous range of runs, so its runs must be added
 * after it and before the next text. Strings go through store() first, and the returned reference
 * is what rectangles, texts and runs carry.
 */
#include "platform/ui/DrawList.hpp"

#include <algorithm>

namespace platform {

void DrawList::clear() {
    mCommands.clear();
    mRects.clear();
    mTexts.clear();
    mRuns.clear();
    mChars.clear();
}

void DrawList::addRect(const DrawRect& rect) {
    mCommands.push_back({DrawCommand::Kind::rect, static_cast<std::uint32_t>(mRects.size())});
    mRects.push_back(rect);
}

void DrawList::addText(const DrawText& text) {
    mCommands.push_back({DrawCommand::Kind::text, static_cast<std::uint32_t>(mTexts.size())});
    mTexts.push_back(text);
    // Whatever range the caller filled in is replaced; addRun() then counts up from zero.
    mTexts.back().firstRun = static_cast<std::uint32_t>(mRuns.size());
    mTexts.back().runCount = 0;
}

void DrawList::addRun(const DrawTextRun& run) {
    mRuns.push_back(run);
    if (!mTexts.empty()) {
        ++mTexts.back().runCount;
    }
}

TextRef DrawList::store(std::string_view text) {
    // An offset stays valid when the buffer reallocates as it grows, which a pointer would not.
    const TextRef ref{static_cast<std::uint32_t>(mChars.size()), static_cast<std::uint32_t>(text.size())};
    mChars.append(text);
    return ref;
}

std::string DrawList::joinedText(const DrawText& text) const {
    std::string out;
    const DrawTextRun* runs = runsOf(text);
    for (std::uint32_t i = 0; i < text.runCount; ++i) {
        // Runs on one line must share exactly the same y, as any difference starts a new line.
        if (i > 0 && runs[i].position.y != runs[i - 1].position.y) {
            out += '\n';
        }
        out += str(runs[i].text);
    }
    return out;
}

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch count as apart: spans 0 to 10 and 10 to 20 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) {
        return Rect{a.x, a.y, 0.0f, 0.0f};
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace platform
