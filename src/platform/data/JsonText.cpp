/*
 * Parses JSON text in two steps: checkLimits first walks the raw characters for nesting depth and
 * oversized numbers, and a text that passes goes on to nlohmann's parser. The parser's exceptions
 * are caught here and become a JsonTextError, with the byte offset turned into a line and column
 * where the exception carries one. The caller gets either a document or nullopt with the error
 * filled in.
 */
#include "platform/data/JsonText.hpp"

#include "platform/core/Text.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// The reason part of nlohmann's message, without its exception prefix and its own position.
std::string parseReason(const std::string& what) {
    std::string reason = what;
    if (const auto bracket = reason.find("] "); reason.starts_with("[json.exception") && bracket != std::string::npos) {
        reason = reason.substr(bracket + 2);
    }
    if (reason.starts_with("parse error")) {
        if (const auto colon = reason.find(": "); colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
    }
    return reason;
}

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text outside strings: the nesting depth and every number's size. Whatever
// else is wrong is left to the parser, which reports it with its position.
bool checkLimits(std::string_view text, JsonTextError& error) {
    int depth = 0;
    int line = 1;
    int column = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i, ++column) {
        const char c = text[i];
        // Tested before the string state, so a line break inside an unclosed string still advances
        // the line count.
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, which would make later brackets count wrongly.
            if (c == '\\') {
                ++i;
                ++column;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                error = JsonTextError{line, column, fmt::format("nested deeper than {} levels", kMaxJsonDepth)};
                return false;
            }
        } else if (c == ']' || c == '}') {
            // A stray closer can take the depth below zero; the parser refuses such a text
            // afterwards.
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && isNumberChar(text[end])) {
                ++end;
            }
            // strtod needs a terminating null, which a string_view does not promise, hence the
            // copy.
            const std::string number(text.substr(i, end - i));
            char* parsedEnd = nullptr;
            const double value = std::strtod(number.c_str(), &parsedEnd);
            // 1e400 overflows to infinity and is refused, while 1e-400 underflows towards zero and
            // passes. A lone "-" converts nothing and is left to the parser.
            if (parsedEnd != number.c_str() && std::isinf(value)) {
                error = JsonTextError{line, column,
                                      fmt::format("the number {} is too large (the largest is about 1.8e308)", number)};
                return false;
            }
            // Both counters stop on the number's last character because the loop advances them
            // once more: "123" at index 4, column 5 leaves index 6, column 7.
            column += static_cast<int>(end - i) - 1;
            i = end - 1;
        }
    }
    return true;
}

} // namespace

std::string JsonTextError::text() const {
    return fmt::format("line {}, column {}: {}", line, column, reason);
}

std::optional<nlohmann::json> parseJsonText(std::string_view text, JsonTextError& error) {
    if (!checkLimits(text, error)) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        const auto [line, column] = parseErrorPosition(text, e.byte);
        error = JsonTextError{line, column, fmt::format("not valid JSON ({})", parseReason(e.what()))};
    } catch (const nlohmann::json::exception& e) {
        // Anything else the parser refuses (it checks numbers and text encoding itself too).
        error = JsonTextError{1, 1, fmt::format("not valid JSON ({})", parseReason(e.what()))};
    }
    return std::nullopt;
}

} // namespace platform
