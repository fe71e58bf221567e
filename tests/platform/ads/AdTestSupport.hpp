/*
 * Lets a test run the ad services in a small world and read what they wrote. AdWorld builds a
 * config whose event sink is its own string stream, hands the services to the world, and after
 * each step() a test can read that stream back through eventLines().
 */
#pragma once
// The advertising services on their own, with their events collected line by line.

#include "platform/ads/AdServices.hpp"
#include "platform/scene/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace platform::ads_test {

// Copies the text, so the stream keeps its contents and can be read again after more steps. A
// newline at the end adds no empty line, and an empty stream gives an empty vector.
inline std::vector<std::string> lines(const std::ostringstream& out) {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

inline AdConfig configFor(std::string_view mode, std::ostream* events, bool window = false) {
    AdConfig config;
    config.mode = parseAdMode(mode).value();
    config.events = events;
    config.window = window;
    return config;
}

/// A world holding only the services.
struct AdWorld {
    // Must stay declared before world: members are built in order and destroyed in reverse, and
    // the services are configured with a pointer to this stream.
    std::ostringstream events;
    World world;
    AdServices& ads;

    explicit AdWorld(std::string_view mode, std::uint64_t seed = 1)
        : ads(world.addSystem(std::make_unique<AdServices>([&] {
              AdConfig c = configFor(mode, &events);
              c.seed = seed;
              return c;
          }()))) {}

    std::vector<std::string> eventLines() const { return lines(events); }
    void step() { world.step(1.0f / 60.0f); }
};

} // namespace platform::ads_test
