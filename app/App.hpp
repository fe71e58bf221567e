#pragma once

#include "app/Options.hpp"

#include <ostream>

namespace escapade {

/// Prepares a run (log, settings, types, content, start scene, script, store) and hands it to
/// the backend. Returns the exit status: 0; 1 when the run cannot start or fails (unknown scene,
/// bad script, unusable data directory, a failing command); the backend's status otherwise.
int runApp(const Options& options, std::ostream& out, std::ostream& err);

/// The whole program: command line, then runApp. Never throws.
int appMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace escapade
