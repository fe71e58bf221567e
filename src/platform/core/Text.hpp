#pragma once
// Small text helpers for messages.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// "a, b, c", or "none" for an empty list.
std::string joinNames(const std::vector<std::string>& names);

/// Line and column (both from 1) of a JSON parse error, given the byte count the parser reports
/// (nlohmann's parse_error::byte is one past the failing character).
std::pair<int, int> parseErrorPosition(std::string_view text, std::size_t reportedByte);

} // namespace platform
