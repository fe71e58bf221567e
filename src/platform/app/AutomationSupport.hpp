#pragma once
// What the automation commands share: reading their words, finding what they name, and building
// table entries. Used by the standard commands (AutomationCommands.cpp, AutomationInput.cpp) and
// by commands other layers add (the kit's `aim`).

#include "platform/app/Automation.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Status.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class GameObject;
struct TypeInfo;
class World;

namespace automation {

using Words = std::vector<std::string>;
using CheckFn = Status (*)(const Words& args);
using RunFn = Status (*)(Automation& run, const ScriptLine& line);

/// One row of a command table.
struct CommandEntry {
    const char* name;
    const char* usage;
    int minArgs;
    int maxArgs;
    CheckFn check;
    RunFn run;
    bool recorded = true;
};

Command toCommand(const CommandEntry& entry);

// ---- words -----------------------------------------------------------------------------------
std::optional<float> parseFloat(std::string_view word);
std::optional<double> parseSeconds(std::string_view word);
std::optional<std::int32_t> parseInt32(std::string_view word);
std::optional<std::int64_t> parseCount(std::string_view word);
/// "expected ..., got \"word\"".
Status expected(std::string_view what, std::string_view word);

struct Member {
    std::string type;
    std::string member;
};
/// "Type.member": exactly one dot with a name on each side.
std::optional<Member> splitMember(std::string_view word);
Status checkMember(std::string_view word, std::string_view what);

// ---- look-ups ----------------------------------------------------------------------------------
/// An active object by name or path, else an inactive one.
Result<GameObject*> findObject(const World& world, std::string_view nameOrPath);
/// An active object by name or path.
Result<GameObject*> findActiveObject(const World& world, std::string_view nameOrPath);
Result<const TypeInfo*> findType(const World& world, std::string_view name);
/// The first component of the type (or a type derived from it) on the object.
Component* componentOf(const GameObject& object, const TypeInfo& type);
/// On the named object (which may be inactive), else on the first active object that has one.
Result<Component*> findComponent(const World& world, const TypeInfo& type, const std::string* objectName);

/// Metres with three decimals, never "-0.000".
std::string fixed3(float v);

/// click, text, press, release, hold, axis, touch and look (AutomationInput.cpp).
void addInputCommands(CommandTable& table);

} // namespace automation
} // namespace platform
