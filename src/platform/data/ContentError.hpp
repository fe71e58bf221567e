#pragma once

#include <string>

namespace platform {

/// What went wrong in a content file: "file: /json/pointer: what was expected".
struct ContentError {
    std::string file;
    std::string pointer;
    std::string message;
    std::string text() const;
};

} // namespace platform
