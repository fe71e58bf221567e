#include "platform/app/Automation.hpp"

#include "platform/core/Text.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/ScriptInputDevice.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/UiSystem.hpp"

#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Waits are sums of float frame lengths; a wait of 1 s at 1/60 s must end after 60 frames, not 61.
constexpr double kWaitTolerance = 1e-6;

template <typename T>
bool parseWhole(const std::string& word, T& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size();
}

bool parseSeconds(const std::string& word, double& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out) && out >= 0.0;
}

std::string checkInt32(const std::string& word) {
    std::int32_t v = 0;
    return parseWhole(word, v)
               ? std::string{}
               : fmt::format("expected a whole number from {} to {}, got \"{}\"",
                             std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), word);
}

struct Member {
    std::string type;
    std::string member;
};

// "Type.member": exactly one dot with a name on each side.
std::optional<Member> splitMember(const std::string& word) {
    const auto dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size() ||
        word.find('.', dot + 1) != std::string::npos) {
        return std::nullopt;
    }
    return Member{word.substr(0, dot), word.substr(dot + 1)};
}

std::function<std::string(const std::vector<std::string>&)> memberAt0(const char* what) {
    return [what](const std::vector<std::string>& args) {
        return splitMember(args[0]) ? std::string{}
                                    : fmt::format("expected Type.{} (one dot), got \"{}\"", what, args[0]);
    };
}

bool isInstance(const TypeInfo& type, const Component& c) {
    return type.isInstance ? type.isInstance(c) : &c.type() == &type;
}

Component* componentOf(const GameObject& object, const TypeInfo& type) {
    for (const auto& c : object.components()) {
        if (isInstance(type, *c)) {
            return c.get();
        }
    }
    return nullptr;
}

// The component a `field`/`call` line names: on the named object, else on the first active
// object that has one. Returns the reason when there is none.
std::string findComponent(const World& world, const TypeInfo& type, const std::vector<std::string>& args,
                          std::size_t objectArg, Component*& out) {
    if (args.size() > objectArg) {
        const std::string& name = args[objectArg];
        GameObject* object = world.find(name);
        if (object == nullptr) {
            return fmt::format("no active object named \"{}\"", name);
        }
        out = componentOf(*object, type);
        return out != nullptr ? std::string{} : fmt::format("object \"{}\" has no {} component", name, type.name);
    }
    for (GameObject* object : world.allObjects()) {
        if (object->activeInHierarchy() && (out = componentOf(*object, type)) != nullptr) {
            return {};
        }
    }
    return fmt::format("no active object has a {} component", type.name);
}

// Resolves "Type.field" to the field and the component to read it from.
std::string findField(const World& world, const std::vector<std::string>& args, std::size_t objectArg,
                      const FieldInfo*& field, Component*& component) {
    const Member m = *splitMember(args[0]);
    const TypeInfo* type = world.types().find(m.type);
    if (type == nullptr) {
        return fmt::format("no component type named \"{}\" is registered", m.type);
    }
    field = type->field(m.member);
    if (field == nullptr) {
        std::vector<std::string> names;
        for (const FieldInfo& f : type->fields) {
            names.push_back(f.name);
        }
        return fmt::format("{} has no field \"{}\" (fields: {})", type->name, m.member, platform::joinNames(names));
    }
    return findComponent(world, *type, args, objectArg, component);
}

std::string fixed3(float v) {
    // Rounded first so that a tiny negative value prints as 0.000, not -0.000.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    if (r == 0.0) {
        r = 0.0;
    }
    return fmt::format("{:.3f}", r);
}

using Check = std::function<std::string(const std::vector<std::string>&)>;
using Run = std::function<std::string(Automation&, const ScriptLine&)>;

Command makeCommand(std::string name, std::string usage, int minArgs, int maxArgs, Check check, Run run,
                    bool recorded = true) {
    Command command;
    command.name = std::move(name);
    command.usage = std::move(usage);
    command.minArgs = minArgs;
    command.maxArgs = maxArgs;
    command.check = std::move(check);
    command.run = std::move(run);
    command.recorded = recorded;
    return command;
}

Command unavailable(std::string name, std::string usage, int minArgs, int maxArgs, std::string bringer) {
    Command command;
    command.name = std::move(name);
    command.usage = std::move(usage);
    command.minArgs = minArgs;
    command.maxArgs = maxArgs;
    command.unavailable = "comes with " + std::move(bringer);
    return command;
}

// ---- input and UI ---------------------------------------------------------------------------

bool parseFloat(const std::string& word, float& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
}

std::string checkInputName(const std::vector<std::string>& a) {
    return findInput(a[0]) ? std::string{}
                           : fmt::format("unknown input \"{}\" (inputs are listed in docs/controls.md)", a[0]);
}

ScriptInputDevice* scriptInput(Automation& run) {
    InputSystem* input = run.world().system<InputSystem>();
    return input != nullptr ? &input->script() : nullptr;
}

void addInputCommands(CommandTable& t) {
    constexpr const char* kNoInput = "this run has no input system";
    t.set(makeCommand(
        "click", "click NAME | click X Y", 1, 2,
        [](const std::vector<std::string>& a) {
            float v = 0.0f;
            return a.size() == 1 || (parseFloat(a[0], v) && parseFloat(a[1], v))
                       ? std::string{}
                       : std::string("expected an object name, or pixel coordinates X Y from the bottom left");
        },
        [](Automation& run, const ScriptLine& line) -> std::string {
            if (line.args.size() == 2) {
                ScriptInputDevice* input = scriptInput(run);
                if (input == nullptr) {
                    return kNoInput;
                }
                float x = 0.0f;
                float y = 0.0f;
                parseFloat(line.args[0], x);
                parseFloat(line.args[1], y);
                input->click({x, y});
                return {};
            }
            UiSystem* ui = run.world().system<UiSystem>();
            if (ui == nullptr) {
                return "this run has no UI system";
            }
            switch (ui->clickObject(line.args[0])) {
            case ClickResult::clicked:
                return {};
            case ClickResult::notFound:
                return fmt::format("no button or clickable element named \"{}\" is shown", line.args[0]);
            case ClickResult::notClickable:
                return fmt::format("\"{}\" is shown but does not take clicks (hidden, disabled or not interactable)",
                                   line.args[0]);
            case ClickResult::covered:
                return fmt::format("\"{}\" is covered by another element", line.args[0]);
            }
            return {};
        }));
    t.set(makeCommand("text", "text OBJECT", 1, 1, nullptr, [](Automation& run, const ScriptLine& line) {
        const GameObject* object = run.world().find(line.args[0]);
        if (object == nullptr) {
            return fmt::format("no active object named \"{}\"", line.args[0]);
        }
        const std::string* text = shownText(*object);
        if (text == nullptr) {
            return fmt::format("\"{}\" shows no text", line.args[0]);
        }
        run.out() << line.args[0] << '=' << *text << std::endl;
        return std::string{};
    }));
    t.set(makeCommand("press", "press INPUT", 1, 1, checkInputName, [](Automation& run, const ScriptLine& line) {
        ScriptInputDevice* input = scriptInput(run);
        return input == nullptr ? std::string(kNoInput) : (input->press(line.args[0]), std::string{});
    }));
    t.set(makeCommand("release", "release INPUT", 1, 1, checkInputName, [](Automation& run, const ScriptLine& line) {
        ScriptInputDevice* input = scriptInput(run);
        return input == nullptr ? std::string(kNoInput) : (input->release(line.args[0]), std::string{});
    }));
    t.set(makeCommand(
        "hold", "hold INPUT [SECONDS]", 1, 2,
        [](const std::vector<std::string>& a) {
            double s = 0.0;
            if (std::string e = checkInputName(a); !e.empty()) {
                return e;
            }
            return a.size() == 1 || parseSeconds(a[1], s) ? std::string{} : std::string("expected seconds (0 or more)");
        },
        [](Automation& run, const ScriptLine& line) {
            ScriptInputDevice* input = scriptInput(run);
            if (input == nullptr) {
                return std::string(kNoInput);
            }
            double s = 0.0;
            if (line.args.size() == 2) {
                parseSeconds(line.args[1], s);
            }
            input->hold(line.args[0], static_cast<float>(s));
            return std::string{};
        }));
    t.set(makeCommand(
        "axis", "axis move|look X Y", 3, 3,
        [](const std::vector<std::string>& a) {
            float v = 0.0f;
            if (a[0] != "move" && a[0] != "look") {
                return fmt::format("unknown axis \"{}\" (expected move or look)", a[0]);
            }
            return parseFloat(a[1], v) && parseFloat(a[2], v) ? std::string{} : std::string("expected numbers X Y");
        },
        [](Automation& run, const ScriptLine& line) {
            ScriptInputDevice* input = scriptInput(run);
            if (input == nullptr) {
                return std::string(kNoInput);
            }
            Vec2 v{0.0f};
            parseFloat(line.args[1], v.x);
            parseFloat(line.args[2], v.y);
            input->setAxis(line.args[0], v);
            return std::string{};
        }));
    t.set(makeCommand(
        "touch", "touch down|move ID X Y | touch up ID", 2, 4,
        [](const std::vector<std::string>& a) {
            int id = 0;
            float v = 0.0f;
            if (a[0] != "down" && a[0] != "move" && a[0] != "up") {
                return fmt::format("unknown touch action \"{}\" (expected down, move or up)", a[0]);
            }
            if (!parseWhole(a[1], id) || id < 0) {
                return fmt::format("expected a finger number (0 or more), got \"{}\"", a[1]);
            }
            if (a[0] == "up") {
                return a.size() == 2 ? std::string{} : std::string("touch up takes only the finger number");
            }
            return a.size() == 4 && parseFloat(a[2], v) && parseFloat(a[3], v)
                       ? std::string{}
                       : std::string("expected pixel coordinates X Y from the bottom left");
        },
        [](Automation& run, const ScriptLine& line) {
            ScriptInputDevice* input = scriptInput(run);
            if (input == nullptr) {
                return std::string(kNoInput);
            }
            int id = 0;
            parseWhole(line.args[1], id);
            if (line.args[0] == "up") {
                input->touchUp(id);
                return std::string{};
            }
            Vec2 p{0.0f};
            parseFloat(line.args[2], p.x);
            parseFloat(line.args[3], p.y);
            if (line.args[0] == "down") {
                input->touchDown(id, p);
            } else if (input->touchIsDown(id)) {
                input->touchMove(id, p);
            } else {
                return fmt::format("finger {} is not down (touch down {} X Y first)", id, id);
            }
            return std::string{};
        }));
    t.set(makeCommand(
        "look", "look DX DY", 2, 2,
        [](const std::vector<std::string>& a) {
            float v = 0.0f;
            return parseFloat(a[0], v) && parseFloat(a[1], v) ? std::string{} : std::string("expected degrees DX DY");
        },
        [](Automation& run, const ScriptLine& line) {
            ScriptInputDevice* input = scriptInput(run);
            if (input == nullptr) {
                return std::string(kNoInput);
            }
            Vec2 d{0.0f};
            parseFloat(line.args[0], d.x);
            parseFloat(line.args[1], d.y);
            input->look(d);
            return std::string{};
        }));
}

} // namespace

// ---- CommandTable -------------------------------------------------------------------------

void CommandTable::set(Command command) {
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
        const int count = static_cast<int>(line.args.size());
        if (count < command->minArgs || count > command->maxArgs) {
            return failWith(fmt::format("{}: wrong number of words (usage: {})", line.name, command->usage));
        }
        if (command->check) {
            if (std::string reason = command->check(line.args); !reason.empty()) {
                return failWith(fmt::format("{}: {} (usage: {})", line.name, reason, command->usage));
            }
        }
    }
    return true;
}

CommandTable standardCommands() {
    CommandTable t;
    t.set(makeCommand(
        "wait", "wait SECONDS", 1, 1,
        [](const auto& a) {
            double s = 0;
            return parseSeconds(a[0], s) ? std::string{}
                                         : fmt::format("expected seconds (0 or more), got \"{}\"", a[0]);
        },
        [](Automation& run, const ScriptLine& line) {
            double s = 0;
            parseSeconds(line.args[0], s);
            run.waitSeconds(s);
            return std::string{};
        },
        false));
    t.set(makeCommand(
        "frames", "frames N", 1, 1,
        [](const auto& a) {
            std::int64_t n = 0;
            return parseWhole(a[0], n) && n >= 0 ? std::string{}
                                                 : fmt::format("expected a frame count (0 or more), got \"{}\"", a[0]);
        },
        [](Automation& run, const ScriptLine& line) {
            std::int64_t n = 0;
            parseWhole(line.args[0], n);
            run.waitFrames(n);
            return std::string{};
        },
        false));
    t.set(makeCommand(
        "realtime", "realtime on|off", 1, 1,
        [](const auto& a) {
            return a[0] == "on" || a[0] == "off" ? std::string{} : fmt::format("expected on or off, got \"{}\"", a[0]);
        },
        [](Automation& run, const ScriptLine& line) {
            run.setRealtime(line.args[0] == "on");
            return std::string{};
        },
        false));
    t.set(makeCommand(
        "set", "set KEY VALUE", 2, 2, [](const auto& a) { return checkInt32(a[1]); },
        [](Automation& run, const ScriptLine& line) {
            std::int32_t v = 0;
            parseWhole(line.args[1], v);
            run.world().store().setInt(line.args[0], v);
            return std::string{};
        }));
    t.set(makeCommand("get", "get KEY", 1, 1, nullptr, [](Automation& run, const ScriptLine& line) {
        run.out() << line.args[0] << '=' << run.world().store().getInt(line.args[0]) << std::endl;
        return std::string{};
    }));
    t.set(makeCommand(
        "expect", "expect KEY VALUE", 2, 2, [](const auto& a) { return checkInt32(a[1]); },
        [](Automation& run, const ScriptLine& line) {
            std::int32_t want = 0;
            parseWhole(line.args[1], want);
            const std::int32_t got = run.world().store().getInt(line.args[0]);
            return got == want ? std::string{}
                               : fmt::format("expected {}={}, the store holds {}", line.args[0], want, got);
        }));
    t.set(makeCommand(
        "field", "field Type.field [OBJECT]", 1, 2, memberAt0("field"), [](Automation& run, const ScriptLine& line) {
            const FieldInfo* field = nullptr;
            Component* component = nullptr;
            if (std::string reason = findField(run.world(), line.args, 1, field, component); !reason.empty()) {
                return reason;
            }
            run.out() << line.args[0] << '=' << field->text(*component) << std::endl;
            return std::string{};
        }));
    t.set(makeCommand("expect-field", "expect-field Type.field VALUE [OBJECT]", 2, 3, memberAt0("field"),
                      [](Automation& run, const ScriptLine& line) {
                          const FieldInfo* field = nullptr;
                          Component* component = nullptr;
                          if (std::string reason = findField(run.world(), line.args, 2, field, component);
                              !reason.empty()) {
                              return reason;
                          }
                          const std::string got = field->text(*component);
                          return got == line.args[1]
                                     ? std::string{}
                                     : fmt::format("expected {}={}, found {}", line.args[0], line.args[1], got);
                      }));
    t.set(makeCommand("call", "call Type.Operation [OBJECT]", 1, 2, memberAt0("Operation"),
                      [](Automation& run, const ScriptLine& line) {
                          const Member m = *splitMember(line.args[0]);
                          const TypeInfo* type = run.world().types().find(m.type);
                          if (type == nullptr) {
                              return fmt::format("no component type named \"{}\" is registered", m.type);
                          }
                          const auto* operation = type->operation(m.member);
                          if (operation == nullptr) {
                              std::vector<std::string> names;
                              for (const auto& [name, op] : type->operations) {
                                  names.push_back(name);
                              }
                              std::sort(names.begin(), names.end());
                              return fmt::format("{} has no operation \"{}\" (operations: {})", type->name, m.member,
                                                 platform::joinNames(names));
                          }
                          Component* component = nullptr;
                          if (std::string reason = findComponent(run.world(), *type, line.args, 1, component);
                              !reason.empty()) {
                              return reason;
                          }
                          // On the very component `field` would read (a component of a derived type included).
                          (*operation)(*component);
                          return std::string{};
                      }));
    t.set(makeCommand("pos", "pos OBJECT", 1, 1, nullptr, [](Automation& run, const ScriptLine& line) {
        const GameObject* object = run.world().find(line.args[0]);
        if (object == nullptr) {
            return fmt::format("no active object named \"{}\"", line.args[0]);
        }
        const Vec3 p = object->transform().position();
        run.out() << line.args[0] << '=' << fixed3(p.x) << ' ' << fixed3(p.y) << ' ' << fixed3(p.z) << std::endl;
        return std::string{};
    }));
    t.set(makeCommand("expect-scene", "expect-scene NAME", 1, 1, nullptr, [](Automation& run, const ScriptLine& line) {
        const std::string& active = run.world().scenes().activeSceneName();
        return active == line.args[0] ? std::string{}
                                      : fmt::format("expected scene {}, the active scene is {}", line.args[0],
                                                    active.empty() ? "none" : active);
    }));
    t.set(makeCommand("load", "load NAME", 1, 1, nullptr, [](Automation& run, const ScriptLine& line) {
        SceneManager& scenes = run.world().scenes();
        if (!scenes.hasScene(line.args[0])) {
            return fmt::format("unknown scene \"{}\" (known scenes: {})", line.args[0],
                               platform::joinNames(scenes.knownScenes()));
        }
        scenes.loadScene(line.args[0]);
        run.expectLoad(line.args[0]);
        return std::string{};
    }));
    t.set(makeCommand("quit", "quit", 0, 0, nullptr, [](Automation& run, const ScriptLine&) {
        run.quit();
        return std::string{};
    }));

    addInputCommands(t);
    t.set(makeCommand(
        "teleport", "teleport X Y Z [YAW]", 3, 4,
        [](const std::vector<std::string>& a) {
            float v = 0.0f;
            for (const std::string& word : a) {
                if (!parseFloat(word, v)) {
                    return fmt::format("expected metres X Y Z and degrees YAW, got \"{}\"", word);
                }
            }
            return std::string{};
        },
        [](Automation& run, const ScriptLine& line) {
            GameObject* player = run.world().findWithTag("Player");
            if (player == nullptr) {
                return std::string("no active object is tagged \"Player\"");
            }
            Vec3 p{0.0f};
            parseFloat(line.args[0], p.x);
            parseFloat(line.args[1], p.y);
            parseFloat(line.args[2], p.z);
            Transform& t = player->transform();
            t.setPosition(p);
            if (line.args.size() == 4) {
                float yaw = 0.0f;
                parseFloat(line.args[3], yaw);
                t.setRotation(fromEuler(0.0f, yaw, 0.0f));
            }
            // The player's components drop their motion and take the new pose (the rigid body
            // follows its moved transform at the next physics step).
            run.world().broadcastMessage(*player, "OnTeleport");
            return std::string{};
        }));
    t.set(unavailable("screenshot", "screenshot FILE", 1, 1, "the renderer"));
    return t;
}

// ---- Automation ---------------------------------------------------------------------------

Automation::Automation(World& world, Script script, CommandTable commands, std::ostream& out)
    : mWorld(&world), mScript(std::move(script)), mCommands(std::move(commands)), mOut(&out),
      mSelf(std::make_shared<Automation*>(this)) {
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
    if (seconds > 0.0) {
        mFramesLeft = std::max<std::int64_t>(mFramesLeft, 1);
    }
}

void Automation::expectLoad(std::string scene) {
    mPendingLoad = PendingLoad{std::move(scene), mScript.lines[mNext].line};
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
    while (mNext < mScript.lines.size()) {
        const ScriptLine& line = mScript.lines[mNext];
        const Command* command = mCommands.find(line.name);
        if (command == nullptr || !command->run) {
            fail(line.line, fmt::format("\"{}\" cannot run here (the script was not checked)", line.name));
            return Status::failed;
        }
        if (std::string reason = command->run(*this, line); !reason.empty()) {
            fail(line.line, std::move(reason));
            return Status::failed;
        }
        if (mRecording != nullptr && command->recorded) {
            *mRecording << mFrames << ' ' << formatLine(line) << std::endl;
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
    if (mPendingLoad) {
        const bool loaded =
            std::find(mLoadedThisFrame.begin(), mLoadedThisFrame.end(), mPendingLoad->scene) != mLoadedThisFrame.end();
        if (!loaded && !mFailed) {
            fail(mPendingLoad->line,
                 fmt::format("scene \"{}\" did not load (the log above says why)", mPendingLoad->scene));
        }
        mPendingLoad.reset();
    }
    mLoadedThisFrame.clear();
}

} // namespace platform
