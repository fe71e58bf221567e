#pragma once
// JSON read from files the game does not control (content, the player's settings): parsed with
// limits, so that any text gives a document or a message saying where and what is wrong.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Deepest nesting of arrays and objects accepted. Copying, merging and comparing documents
/// recurse once per level, so an unbounded depth would overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

/// Where a text stopped being acceptable JSON; line and column count from 1.
struct JsonTextError {
    int line = 1;
    int column = 1;
    /// What was wrong: "not valid JSON (...)", "nested deeper than 64 levels", "the number 1e400
    /// is too large".
    std::string reason;
    /// "line L, column C: reason".
    std::string text() const;
};

/// Parses `text`, refusing nesting deeper than kMaxJsonDepth and numbers no double can hold.
std::optional<nlohmann::json> parseJsonText(std::string_view text, JsonTextError& error);

} // namespace platform
