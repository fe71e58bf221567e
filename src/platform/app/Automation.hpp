#pragma once
// The automation runner every backend shares: runs a script's commands between frames, prints
// what they read, and stops the run at the first command that fails. The backend owns the frame
// loop; the runner only says whether to step another frame (docs/automation.md).
//
//   Automation runner(world, script, standardCommands(), std::cout);
//   for (;;) {
//       const auto status = runner.advance();
//       if (status != Automation::Status::stepFrame) break;
//       world.step(dt);
//       runner.frameStepped(dt);
//   }

#include "platform/app/Script.hpp"
#include "platform/core/Status.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Automation;
class World;

/// One command: how it is written, how its words are checked, and what it does.
struct Command {
    std::string name;
    /// The command as written in the docs ("wait SECONDS"), for messages.
    std::string usage;
    int minArgs = 0;
    int maxArgs = 0;
    /// Checks the words before the run starts: an error says why they are wrong.
    std::function<Status(const std::vector<std::string>& args)> check;
    /// Runs the command: an error says why the run must stop. Null while the command is not
    /// available (`unavailable` says what brings it).
    std::function<Status(Automation&, const ScriptLine&)> run;
    std::string unavailable;
    /// Written to a recording. Pacing commands are not: a recording's frame numbers carry them.
    bool recorded = true;
};

/// The commands a runner knows, by name. Backends add theirs or replace entries (the input and
/// screenshot commands) before the run.
class CommandTable {
public:
    void set(Command command);
    const Command* find(std::string_view name) const;
    std::vector<std::string> names() const;
    /// Finds the first line that names no command, a command that is not available, or has wrong
    /// words. True when every line is fine.
    bool check(const Script& script, ScriptError& error) const;

private:
    std::map<std::string, Command, std::less<>> mCommands;
};

/// wait, frames, realtime, wait-until, set, get, field, set-field, call, count, pos,
/// expect-scene, expect, expect-field, show, load and quit; click, press, release, hold, axis,
/// look, touch, text and the layout checks; teleport (the player, or any object by name);
/// screenshot is listed as not available yet (docs/automation.md). Each is a named function in AutomationCommands.cpp.
CommandTable standardCommands();

class Automation {
public:
    enum class Status {
        /// A command waits for frames: step one and call frameStepped.
        stepFrame,
        /// The script has no more commands.
        finished,
        /// The script said quit.
        quit,
        /// A command failed; error() says where and why.
        failed,
    };

    /// `script` must have passed `commands.check`. Prints to `out`, which must outlive the runner.
    /// The runner must not outlive `world`.
    Automation(World& world, Script script, CommandTable commands, std::ostream& out);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    /// Runs commands until one needs frames to pass, the script ends, quits or fails.
    Status advance();
    /// Tells the runner that the backend stepped one frame of `unscaledDt` seconds.
    void frameStepped(float unscaledDt);

    /// Writes every recorded command, prefixed with the frame it ran on, to `out` (null: stop).
    void setRecording(std::ostream* out) { mRecording = out; }
    const ScriptError& error() const { return mError; }
    /// True while the script asks for frames paced to the wall clock.
    bool realtime() const { return mRealtime; }
    /// Frames stepped since the runner was made.
    std::int64_t framesStepped() const { return mFrames; }

    // ---- for the commands ----------------------------------------------------------------
    World& world() const { return *mWorld; }
    std::ostream& out() const { return *mOut; }
    void waitFrames(std::int64_t frames) { mFramesLeft = frames; }
    /// Waits until `seconds` of frame time (the unscaled frame lengths) have passed; any wait
    /// above 0 lasts at least one frame.
    void waitSeconds(double seconds);
    void setRealtime(bool on) { mRealtime = on; }
    void quit() { mQuit = true; }
    /// Checks, after the next frame, that a load of `scene` requested now has happened.
    void expectLoad(std::string scene);
    /// Tells whether a wait-until condition holds; an error stops the run. `observed` receives
    /// what the condition saw (for the timeout message).
    using Condition = std::function<Result<bool>(std::string& observed)>;
    /// Holds the script until `condition` holds, checking it now and after every frame; fails
    /// naming `what` once `timeout` seconds of frame time have passed without it.
    void waitUntil(Condition condition, double timeout, std::string what);

private:
    bool waiting() const;
    /// False while a wait-until holds the script (or has just failed it).
    bool untilSettled();
    void fail(int line, std::string reason);

    World* mWorld;
    Script mScript;
    CommandTable mCommands;
    std::ostream* mOut;
    std::ostream* mRecording = nullptr;
    /// Lets the scene listener (which the world keeps) tell whether the runner is still there.
    std::shared_ptr<Automation*> mSelf;
    std::size_t mNext = 0;
    std::int64_t mFrames = 0;
    std::int64_t mFramesLeft = 0;
    double mSecondsLeft = 0.0;
    bool mRealtime = false;
    bool mQuit = false;
    bool mFailed = false;
    ScriptError mError;
    struct PendingLoad {
        std::string scene;
        int line = 0;
    };
    std::optional<PendingLoad> mPendingLoad;
    struct PendingUntil {
        Condition condition;
        std::string what;
        double timeout = 0.0;
        double elapsed = 0.0;
        int line = 0;
    };
    std::optional<PendingUntil> mUntil;
    std::vector<std::string> mLoadedThisFrame;
};

} // namespace platform
