/*
 * Formats name lists and finds line and column numbers for messages.
 */
#include "platform/core/Text.hpp"

namespace platform {

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) {
            out += ", ";
        }
        out += n;
    }
    return out.empty() ? "none" : out;
}

std::pair<int, int> parseErrorPosition(std::string_view text, std::size_t reportedByte) {
    const std::size_t offset = reportedByte == 0 ? 0 : reportedByte - 1;
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

} // namespace platform
