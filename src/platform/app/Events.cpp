/*
 * Writes log messages and scene loads to a stream as they happen, through two callbacks that share
 * one pointer to that stream.
 */
#include "platform/app/Events.hpp"

#include "platform/scene/World.hpp"

#include <string>
#include <string_view>

namespace platform {

namespace {

// One event a line: a message's own line breaks must not start new events.
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            // The text a, CR, LF, b comes out as a\nb on one line.
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

} // namespace

EventPrinter::EventPrinter(World& world, std::ostream& out)
    : mOut(std::make_shared<std::ostream*>(&out)), mLog([out = mOut](log::Level level, std::string_view text) {
          if (level >= log::Level::info) {
              **out << "log " << log::levelName(level) << ' ' << oneLine(text) << std::endl;
          }
      }) {
    world.scenes().addListener([weak = std::weak_ptr<std::ostream*>(mOut)](const std::string& name) {
        // The lock fails once the printer and its log callback are gone, and later scene loads
        // then print nothing.
        if (auto out = weak.lock()) {
            **out << "scene " << name << std::endl;
        }
    });
}

void EventPrinter::quit() {
    **mOut << "quit" << std::endl;
}

} // namespace platform
