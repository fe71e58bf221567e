#pragma once
// The frame loop every backend runs: builds the world, loads the start scene, runs the script,
// steps frames until the run ends. Without a presenter it is the headless run (no window, a fixed
// frame length: tests, automation, timedemos; the same seed and frame length give the same run
// every time); the desktop backend passes its window.

#include "platform/app/Automation.hpp"
#include "platform/app/FramePresenter.hpp"
#include "platform/app/SceneList.hpp"
#include "platform/scene/SceneManager.hpp"

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

namespace platform {

class KeyStore;
class TypeRegistry;
class World;

/// Frames a headless run without a script and without a frame count lasts: 10 s at 1/60 s.
inline constexpr std::int64_t kDefaultHeadlessFrames = 600;

struct GameLoopConfig {
    std::uint64_t seed = 1;
    /// Every frame is this long (unscaled seconds), however long it takes to compute.
    float dt = 1.0f / 60.0f;
    /// Ends the run after this many frames. Without it a run with a script ends with the script, a
    /// window when the player closes it, and a headless run after kDefaultHeadlessFrames.
    std::optional<std::int64_t> frames;
    /// The registered component types (null: none) and the store (null: in memory).
    const TypeRegistry* types = nullptr;
    KeyStore* store = nullptr;
    SceneManager::Loader loader;
    SceneList scenes;
    /// Must be one of `scenes`.
    std::string startScene;
    /// A script that passed `commands.check`; it runs from the first frame.
    std::optional<Script> script;
    CommandTable commands = standardCommands();
    /// Receives the run's commands with their frames (a recording); null: none.
    std::ostream* record = nullptr;
    /// Shown to the player over the start scene until clicked away (ProgressNotice), and printed
    /// as the event "notice TEXT"; empty: nothing to say.
    std::string notice;
    /// Instead of a normal run: steps this many frames and prints the median and 99th
    /// percentile of their computing time.
    std::optional<std::int64_t> benchFrames;
    /// Adds the engine systems (physics, navigation, rendering, audio...) to the new world.
    std::function<void(World&)> prepareWorld;
    /// The window, or null for a headless run.
    FramePresenter* presenter = nullptr;
    /// Events, what commands print and timedemo figures.
    std::ostream* out = &std::cout;
    /// Why a run failed.
    std::ostream* err = &std::cerr;
};

/// Runs the start scene until the script quits or ends, or the frame count is reached. Returns
/// the exit status: 0, or 1 when the start scene does not load or a script command fails.
int runGameLoop(GameLoopConfig config);

} // namespace platform
