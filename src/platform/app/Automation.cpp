/*
 * Runs an automation script between the frames of a loop that the caller owns. A CommandTable has
 * to check the whole script beforehand, because the command functions use their words without
 * testing them again. advance() then runs commands back to back until one asks for frames, a load
 * or a condition. The caller steps one frame and reports it through frameStepped(), which counts
 * the waits down and judges a pending load. Failure and quitting are kept as flags, so later calls
 * to advance() give the same answer. The parsing and lookup helpers in the automation namespace
 * serve the command functions.
 */
#include "platform/app/Automation.hpp"

#include "platform/app/AutomationSupport.hpp"
#include "platform/core/Text.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// Waits are sums of float frame lengths; a wait of 1 s at 1/60 s must end after 60 frames, not 61.
constexpr double kWaitTolerance = 1e-6;
} // namespace

// ---- shared by the commands ------------------------------------------------------------------

namespace automation {

Command toCommand(const CommandEntry& entry) {
    Command command;
    command.name = entry.name;
    command.usage = entry.usage;
    command.minArgs = entry.minArgs;
    command.maxArgs = entry.maxArgs;
    // A command without a word check keeps an empty function here, which CommandTable::check
    // skips.
    if (entry.check != nullptr) {
        command.check = entry.check;
    }
    command.run = entry.run;
    command.recorded = entry.recorded;
    return command;
}

namespace {
// The whole word must be the number: "12" parses, while "12x", " 12", "+12" and an empty word give
// nullopt. A value too large for T is refused as well. from_chars ignores the locale, so the
// decimal sign is a point everywhere.
template <typename T>
std::optional<T> parseNumber(std::string_view word) {
    T out{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    if (ec != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return out;
}
} // namespace

// from_chars also accepts "inf" and "nan", which would upset later comparisons and positions, so
// they are filtered out here.
std::optional<float> parseFloat(std::string_view word) {
    const auto v = parseNumber<float>(word);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

std::optional<double> parseSeconds(std::string_view word) {
    const auto v = parseNumber<double>(word);
    return v && std::isfinite(*v) && *v >= 0.0 ? v : std::nullopt;
}

std::optional<std::int32_t> parseInt32(std::string_view word) {
    return parseNumber<std::int32_t>(word);
}

std::optional<std::int64_t> parseCount(std::string_view word) {
    const auto v = parseNumber<std::int64_t>(word);
    return v && *v >= 0 ? v : std::nullopt;
}

Status expected(std::string_view what, std::string_view word) {
    return Status::error(fmt::format("expected {}, got \"{}\"", what, word));
}

// Needs exactly one dot with text on both sides: "Door.open" splits, while "Door", ".open",
// "Door." and "a.b.c" give nullopt.
std::optional<Member> splitMember(std::string_view word) {
    const auto dot = word.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == word.size() ||
        word.find('.', dot + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return Member{std::string(word.substr(0, dot)), std::string(word.substr(dot + 1))};
}

Status checkMember(std::string_view word, std::string_view what) {
    return splitMember(word) ? Status::ok()
                             : Status::error(fmt::format("expected Type.{} (one dot), got \"{}\"", what, word));
}

// Finds switched-off objects too; findActiveObject is the stricter lookup.
Result<GameObject*> findObject(const World& world, std::string_view nameOrPath) {
    if (GameObject* object = world.findIncludingInactive(nameOrPath)) {
        return object;
    }
    return Status::error(fmt::format("no object named \"{}\"", nameOrPath));
}

Result<GameObject*> findActiveObject(const World& world, std::string_view nameOrPath) {
    if (GameObject* object = world.find(nameOrPath)) {
        return object;
    }
    return Status::error(fmt::format("no active object named \"{}\"", nameOrPath));
}

Result<const TypeInfo*> findType(const World& world, std::string_view name) {
    if (const TypeInfo* type = world.types().find(name)) {
        return type;
    }
    return Status::error(fmt::format("no component type named \"{}\" is registered", name));
}

// Returns the first match. A type with an isInstance test can also match components of derived
// types; without one the TypeInfo must be the very same object.
Component* componentOf(const GameObject& object, const TypeInfo& type) {
    for (const auto& c : object.components()) {
        const bool match = type.isInstance ? type.isInstance(*c) : &c->type() == &type;
        if (match) {
            return c.get();
        }
    }
    return nullptr;
}

// A named object may be inactive, but the search without a name passes over inactive objects and
// takes the first match in allObjects() order.
Result<Component*> findComponent(const World& world, const TypeInfo& type, const std::string* objectName) {
    if (objectName != nullptr) {
        Result<GameObject*> object = findObject(world, *objectName);
        if (!object) {
            return object.status();
        }
        if (Component* c = componentOf(**object, type)) {
            return c;
        }
        return Status::error(fmt::format("object \"{}\" has no {} component", *objectName, type.name));
    }
    for (GameObject* object : world.allObjects()) {
        if (object->activeInHierarchy()) {
            if (Component* c = componentOf(*object, type)) {
                return c;
            }
        }
    }
    return Status::error(fmt::format("no active object has a {} component", type.name));
}

std::string fixed3(float v) {
    // Rounded first so that a tiny negative value prints as 0.000, not -0.000.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // -0.0 compares equal to 0.0, so this assignment drops the sign: -0.0004 rounds to -0.0 above
    // and prints as 0.000.
    if (r == 0.0) {
        r = 0.0;
    }
    return fmt::format("{:.3f}", r);
}

} // namespace automation

// ---- CommandTable -------------------------------------------------------------------------

void CommandTable::set(Command command) {
    // The key is copied out before the command is moved into the map. An entry of the same name is
    // replaced, which is how a later set() overrides an earlier one.
    std::string name = command.name;
    mCommands.insert_or_assign(std::move(name), std::move(command));
}

const Command* CommandTable::find(std::string_view name) const {
    const auto it = mCommands.find(name);
    return it == mCommands.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() const {
    std::vector<std::string> out;
    for (const auto& [name, command] : mCommands) {
        out.push_back(name);
    }
    return out;
}

bool CommandTable::check(const Script& script, ScriptError& error) const {
    for (const ScriptLine& line : script.lines) {
        const auto failWith = [&](std::string reason) {
            error = ScriptError{script.file, line.line, std::move(reason)};
            return false;
        };
        const Command* command = find(line.name);
        if (command == nullptr) {
            return failWith(
                fmt::format("unknown command \"{}\" (commands: {})", line.name, platform::joinNames(names())));
        }
        if (!command->run) {
            return failWith(fmt::format("\"{}\" is not available yet ({})", line.name, command->unavailable));
        }
        // The count is tested before the command's own check, because those checks index the words
        // directly.
        const int count = static_cast<int>(line.args.size());
        if (count < command->minArgs || count > command->maxArgs) {
            return failWith(fmt::format("{}: wrong number of words (usage: {})", line.name, command->usage));
        }
        if (command->check) {
            if (Status s = command->check(line.args); !s) {
                return failWith(fmt::format("{}: {} (usage: {})", line.name, s.message(), command->usage));
            }
        }
    }
    return true;
}

// ---- Automation ---------------------------------------------------------------------------

Automation::Automation(World& world, Script script, CommandTable commands, std::ostream& out)
    : mWorld(&world), mScript(std::move(script)), mCommands(std::move(commands)), mOut(&out),
      mSelf(std::make_shared<Automation*>(this)) {
    // The weak pointer turns the listener into a no-op once the runner is destroyed. Until then it
    // collects scene names for frameStepped() to compare with a pending load.
    world.scenes().addListener([weak = std::weak_ptr<Automation*>(mSelf)](const std::string& name) {
        if (auto self = weak.lock()) {
            (*self)->mLoadedThisFrame.push_back(name);
        }
    });
}

Automation::~Automation() = default;

bool Automation::waiting() const {
    return mFramesLeft > 0 || mSecondsLeft > kWaitTolerance;
}

void Automation::fail(int line, std::string reason) {
    mFailed = true;
    mError = ScriptError{mScript.file, line, std::move(reason)};
}

void Automation::waitSeconds(double seconds) {
    mSecondsLeft = seconds;
    // A wait shorter than the tolerance, such as 1e-7 s, would not count as waiting at all, so one
    // frame is requested as well. A wait of 0 lets the script go on at once.
    if (seconds > 0.0) {
        mFramesLeft = std::max<std::int64_t>(mFramesLeft, 1);
    }
}

void Automation::expectLoad(std::string scene) {
    // mNext still points at the running command, since advance() moves on only after run returns.
    // Both this and waitUntil therefore have to be called from inside a command.
    mPendingLoad = PendingLoad{std::move(scene), mScript.lines[mNext].line};
}

void Automation::waitUntil(Condition condition, double timeout, std::string what) {
    mUntil = PendingUntil{std::move(condition), std::move(what), timeout, 0.0, mScript.lines[mNext].line};
}

bool Automation::untilSettled() {
    if (!mUntil) {
        return true;
    }
    std::string observed;
    // The condition is tested before the timeout, so one that comes true on the last frame still
    // passes, and a timeout of 0 gives it a single test.
    const Result<bool> holds = mUntil->condition(observed);
    if (!holds) {
        fail(mUntil->line, fmt::format("wait-until {}: {}", mUntil->what, holds.message()));
        mUntil.reset();
        return false;
    }
    if (*holds) {
        mUntil.reset();
        return true;
    }
    // Fifty frames of 0.02f add up to about 0.99999998, so the tolerance ends a 1 s timeout after
    // 50 frames and not 51.
    if (mUntil->elapsed + kWaitTolerance >= mUntil->timeout) {
        fail(mUntil->line,
             fmt::format("wait-until {}: still not true after {} s ({})", mUntil->what, mUntil->timeout, observed));
        mUntil.reset();
    }
    return false;
}

Automation::Status Automation::advance() {
    if (mFailed) {
        return Status::failed;
    }
    if (mQuit) {
        return Status::quit;
    }
    // A load is checked after the frame that performs it, so no command runs before that.
    if (waiting() || mPendingLoad) {
        return Status::stepFrame;
    }
    // A condition left from an earlier call is tested once per stepped frame, before any further
    // command runs.
    if (!untilSettled()) {
        return mFailed ? Status::failed : Status::stepFrame;
    }
    while (mNext < mScript.lines.size()) {
        const ScriptLine& line = mScript.lines[mNext];
        const Command* command = mCommands.find(line.name);
        if (command == nullptr || !command->run) {
            fail(line.line, fmt::format("\"{}\" cannot run here (the script was not checked)", line.name));
            return Status::failed;
        }
        if (platform::Status s = command->run(*this, line); !s) {
            fail(line.line, s.message());
            return Status::failed;
        }
        // Reached only when the command succeeded. The number is the count of frames already
        // stepped, so commands run before the first frame are written with 0.
        if (mRecording != nullptr && command->recorded) {
            *mRecording << mFrames << ' ' << formatLine(line) << std::endl;
        }
        if (!untilSettled()) {
            // The wait-until command itself is done, so the script moves past it before returning;
            // otherwise the next call would run it again and restart its timeout.
            ++mNext;
            return mFailed ? Status::failed : Status::stepFrame;
        }
        ++mNext;
        if (mQuit) {
            return Status::quit;
        }
        if (waiting() || mPendingLoad) {
            return Status::stepFrame;
        }
    }
    return Status::finished;
}

void Automation::frameStepped(float unscaledDt) {
    ++mFrames;
    if (mFramesLeft > 0) {
        --mFramesLeft;
    }
    if (mSecondsLeft > kWaitTolerance) {
        mSecondsLeft -= static_cast<double>(unscaledDt);
    }
    if (mUntil) {
        mUntil->elapsed += static_cast<double>(unscaledDt);
    }
    // A load gets exactly one frame to happen: the expectation is dropped below whether or not the
    // scene arrived.
    if (mPendingLoad) {
        const bool loaded =
            std::find(mLoadedThisFrame.begin(), mLoadedThisFrame.end(), mPendingLoad->scene) != mLoadedThisFrame.end();
        if (!loaded && !mFailed) {
            fail(mPendingLoad->line,
                 fmt::format("scene \"{}\" did not load (the log above says why)", mPendingLoad->scene));
        }
        mPendingLoad.reset();
    }
    // Cleared after every frame, so a load seen in an earlier frame cannot satisfy a later
    // expectLoad.
    mLoadedThisFrame.clear();
}

} // namespace platform
