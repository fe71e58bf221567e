#pragma once

#include "platform/core/Log.hpp"

#include <memory>
#include <ostream>

namespace platform {

class World;

/// Prints a run's events one a line (docs/automation.md): `scene NAME` after every load,
/// `log LEVEL TEXT` for every log message at info or above (line breaks in the text written as
/// \n), and `quit` when told. Each line is flushed at once so a watcher sees it live.
class EventPrinter {
public:
    /// Listens to `world`'s scene loads and to the log while it lives. `out` must outlive it.
    EventPrinter(World& world, std::ostream& out);
    void quit();

private:
    /// Shared with the world's scene listener, which outlives the printer.
    std::shared_ptr<std::ostream*> mOut;
    log::Subscription mLog;
};

} // namespace platform
