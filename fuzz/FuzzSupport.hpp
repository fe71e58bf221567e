#pragma once
// What every fuzz target shares: a quiet log and the bytes as text.

#include "platform/core/Log.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

/// Messages about bad input are expected by the thousand; none of them goes anywhere.
inline void quietLog() {
    platform::log::Config config;
    config.level = platform::log::Level::off;
    config.toStderr = false;
    config.toFile = false;
    platform::log::init(config);
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
