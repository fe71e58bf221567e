// The standard automation commands (docs/automation.md): one named function per command and one
// table that lists them with their usage and word counts.

#include "platform/app/AutomationSupport.hpp"
#include "platform/core/Paths.hpp"
#include "platform/core/Text.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "platform/ui/TextAccess.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>

namespace platform::automation {

namespace {

// ---- pacing ----------------------------------------------------------------------------------

Status checkSeconds(const Words& a) {
    // Reading a[0] relies on CommandTable::check having tested the word count first, as do the
    // other checks here.
    return parseSeconds(a[0]) ? Status::ok() : expected("seconds (0 or more)", a[0]);
}

Status runWait(Automation& run, const ScriptLine& line) {
    // The result is dereferenced without a test because checkSeconds accepted the same word
    // through the same parser. The other run functions lean on their checks in this way too, so a
    // check and its run function must change together.
    run.waitSeconds(*parseSeconds(line.args[0]));
    return {};
}

Status checkFrames(const Words& a) {
    return parseCount(a[0]) ? Status::ok() : expected("a frame count (0 or more)", a[0]);
}

Status runFrames(Automation& run, const ScriptLine& line) {
    // `frames 0` leaves nothing to wait for, and the next command runs in the same frame.
    run.waitFrames(*parseCount(line.args[0]));
    return {};
}

Status checkOnOff(const Words& a) {
    return a[0] == "on" || a[0] == "off" ? Status::ok() : expected("on or off", a[0]);
}

Status runRealtime(Automation& run, const ScriptLine& line) {
    // Any word but "on" would switch it off; checkOnOff limits the words to the two.
    run.setRealtime(line.args[0] == "on");
    return {};
}

// ---- the store -------------------------------------------------------------------------------

Status checkInt32(std::string_view word) {
    // The parser refuses values that overflow, so 2147483647 passes and 2147483648 does not.
    return parseInt32(word)
               ? Status::ok()
               : expected(fmt::format("a whole number from {} to {}", std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()),
                          word);
}

// Shared by `set` and `expect`. The key may be any word; only the value has a form to check.
Status checkKeyValue(const Words& a) {
    return checkInt32(a[1]);
}

Status runSet(Automation& run, const ScriptLine& line) {
    run.world().store().setInt(line.args[0], *parseInt32(line.args[1]));
    return {};
}

Status runGet(Automation& run, const ScriptLine& line) {
    run.out() << line.args[0] << '=' << run.world().store().getInt(line.args[0]) << std::endl;
    return {};
}

// Tests the store once, at this moment, and a mismatch ends the run. `wait-until key` is the form
// that gives the value time to arrive.
Status runExpect(Automation& run, const ScriptLine& line) {
    const std::int32_t want = *parseInt32(line.args[1]);
    const std::int32_t got = run.world().store().getInt(line.args[0]);
    return got == want ? Status::ok()
                       : Status::error(fmt::format("expected {}={}, the store holds {}", line.args[0], want, got));
}

// ---- fields ----------------------------------------------------------------------------------

struct FieldRef {
    // Both pointers are borrowed, the field from the type's registration and the component from
    // its object. A successful findField sets both, so callers use them without a null test. They
    // are looked up afresh for each command or condition test and not kept across frames.
    const FieldInfo* field = nullptr;
    Component* component = nullptr;
};

// "Type.field" on the named object (active or not), else on the first active object with one.
Result<FieldRef> findField(const World& world, const std::string& member, const std::string* objectName) {
    // Depends on checkMember having accepted the word; a member without its single dot would
    // dereference an empty optional.
    const Member m = *splitMember(member);
    const Result<const TypeInfo*> type = findType(world, m.type);
    if (!type) {
        return type.status();
    }
    FieldRef ref;
    // The field is looked up before the component, so a misspelt field is reported with the list
    // of known names even when no object has the component.
    ref.field = (*type)->field(m.member);
    if (ref.field == nullptr) {
        std::vector<std::string> names;
        for (const FieldInfo& f : (*type)->fields) {
            names.push_back(f.name);
        }
        return Status::error(
            fmt::format("{} has no field \"{}\" (fields: {})", (*type)->name, m.member, platform::joinNames(names)));
    }
    const Result<Component*> component = findComponent(world, **type, objectName);
    if (!component) {
        return component.status();
    }
    ref.component = *component;
    return ref;
}

// The pointer leads into line.args and is good only as long as the line is. Null means that no
// object was named, which makes findField search the active objects.
const std::string* wordAt(const ScriptLine& line, std::size_t index) {
    return line.args.size() > index ? &line.args[index] : nullptr;
}

Status checkField(const Words& a) {
    return checkMember(a[0], "field");
}

Status runField(Automation& run, const ScriptLine& line) {
    const Result<FieldRef> ref = findField(run.world(), line.args[0], wordAt(line, 1));
    if (!ref) {
        return ref.status();
    }
    run.out() << line.args[0] << '=' << ref->field->text(*ref->component) << std::endl;
    return {};
}

// The value is the second word here, so the optional object is the third, not the second as in
// `field`. The comparison is of exact text: 1 and 1.0 differ, whereas `wait-until field` compares
// them as numbers.
Status runExpectField(Automation& run, const ScriptLine& line) {
    const Result<FieldRef> ref = findField(run.world(), line.args[0], wordAt(line, 2));
    if (!ref) {
        return ref.status();
    }
    const std::string got = ref->field->text(*ref->component);
    return got == line.args[1]
               ? Status::ok()
               : Status::error(fmt::format("expected {}={}, found {}", line.args[0], line.args[1], got));
}

// A script value as scene data: JSON when it is JSON (numbers, true, [1, 2]), numbers separated
// by spaces as a list (the way `field` prints vectors), anything else as text.
nlohmann::json valueOf(const std::string& word) {
    // With exceptions switched off, a word that is not JSON comes back as a discarded value
    // instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(word, nullptr, false);
    if (!parsed.is_discarded()) {
        return parsed;
    }
    std::vector<std::string> parts;
    // Splits at spaces: min() turns "not found" into the end of the word, and the test for an
    // empty part skips doubled spaces. "1 2.5 3" gives three parts and becomes the list [1, 2.5,
    // 3].
    for (std::size_t start = 0; start < word.size();) {
        const std::size_t end = std::min(word.find(' ', start), word.size());
        if (end > start) {
            parts.push_back(word.substr(start, end - start));
        }
        start = end + 1;
    }
    if (parts.size() > 1) {
        nlohmann::json list = nlohmann::json::array();
        for (const std::string& part : parts) {
            const auto v = parseFloat(part);
            if (!v) {
                // One part that is not a finite number makes the whole word text again, so "Level
                // 2" stays a string.
                return word;
            }
            list.push_back(*v);
        }
        return list;
    }
    return word;
}

Status runSetField(Automation& run, const ScriptLine& line) {
    const Result<FieldRef> ref = findField(run.world(), line.args[0], wordAt(line, 2));
    if (!ref) {
        return ref.status();
    }
    World& world = run.world();
    // The value goes through the same kind of reader as scene data, which needs a content library
    // and a load context. Both are made for this one command and dropped after it.
    ContentLibrary library(platform::contentDirectory(), world.types());
    LoadContext context(world, library, "set-field");
    ref->field->read(*ref->component, valueOf(line.args[1]), context);
    // The failure test waits until after resolveAll, so that an error recorded by either step
    // stops the run. Nothing here puts the old value back after a failure.
    context.resolveAll();
    if (context.failed()) {
        return Status::error(fmt::format("{} = \"{}\": {}", line.args[0], line.args[1], context.error().message));
    }
    return {};
}

// ---- calls -----------------------------------------------------------------------------------

const char* kindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::number:
        return "a number";
    case ArgKind::wholeNumber:
        return "a whole number";
    case ArgKind::boolean:
        return "true or false";
    case ArgKind::text:
        return "text";
    }
    // An enum can hold a value outside its named ones, so the function still needs a return after
    // the switch.
    return "a value";
}

// Converts a word strictly to the declared kind: "2.5" is refused as a whole number, and "3" as a
// number becomes a float. Each failed case breaks out to the shared error at the end; text takes
// any word and cannot fail.
Result<MessageArg> argOf(const std::string& word, ArgKind kind) {
    switch (kind) {
    case ArgKind::number:
        if (const auto v = parseFloat(word)) {
            return MessageArg{*v};
        }
        break;
    case ArgKind::wholeNumber:
        if (const auto v = parseInt32(word)) {
            return MessageArg{static_cast<int>(*v)};
        }
        break;
    case ArgKind::boolean:
        if (word == "true" || word == "false") {
            return MessageArg{word == "true"};
        }
        break;
    case ArgKind::text:
        return MessageArg{word};
    }
    return expected(kindName(kind), word);
}

// A message's argument has no declared kind: a whole number, a number, true/false or text.
MessageArg guessedArg(const std::string& word) {
    // Whole numbers are tried first because parseFloat would accept them too. "3" becomes an int,
    // "3.0" a float, and 9999999999, too large for 32 bits, also ends up as a float.
    if (const auto i = parseInt32(word)) {
        return MessageArg{static_cast<int>(*i)};
    }
    if (const auto f = parseFloat(word)) {
        return MessageArg{*f};
    }
    if (word == "true" || word == "false") {
        return MessageArg{word == "true"};
    }
    return MessageArg{word};
}

// `object` points into the script line's words, or is null when no object was named, so this must
// not outlive the line.
struct CallWords {
    std::vector<std::string> args;
    const std::string* object = nullptr;
};

// `call Type.Op ARGS... [on OBJECT]`: the words after Type.Op, and the object after "on".
CallWords splitCall(const ScriptLine& line) {
    CallWords words;
    std::size_t end = line.args.size();
    // At least three words are needed for Type.Op, "on" and the object. `call Door.Open fast on
    // Gate` gives the argument "fast" and the object "Gate"; in `call Door.Open on` the last word
    // is an ordinary argument.
    if (end >= 3 && line.args[end - 2] == "on") {
        words.object = &line.args[end - 1];
        end -= 2;
    }
    words.args.assign(line.args.begin() + 1, line.args.begin() + static_cast<std::ptrdiff_t>(end));
    return words;
}

Status checkCall(const Words& a) {
    // Only the form is checked before the run. Whether the type and the operation exist is found
    // out in runCall, which has the world to ask.
    return checkMember(a[0], "Operation");
}

// One name can stand for an operation, a call with declared parameters or a message. They are
// tried in that order: an operation when no arguments remain, then the call, then the message. The
// component is looked up only after the name is known to exist in one of the three.
Status runCall(Automation& run, const ScriptLine& line) {
    const Member m = *splitMember(line.args[0]);
    const Result<const TypeInfo*> found = findType(run.world(), m.type);
    if (!found) {
        return found.status();
    }
    const TypeInfo& type = **found;
    CallWords words = splitCall(line);
    const auto* operation = type.operation(m.member);
    // A button operation takes no arguments: one word after it names the object, as it always has.
    if (operation != nullptr && words.object == nullptr && words.args.size() == 1) {
        // `call Door.Open Gate` is read as Open on the object Gate. This also holds when a
        // one-argument call has the same name as the operation; writing `on OBJECT` keeps the word
        // as an argument and reaches that call.
        words.object = &line.args[1];
        words.args.clear();
    }
    const auto call = type.calls.find(m.member);
    const MessageInfo* message = type.message(m.member);
    if (operation == nullptr && call == type.calls.end() && message == nullptr) {
        std::vector<std::string> names;
        for (const auto& [name, op] : type.operations) {
            names.push_back(name);
        }
        for (const auto& [name, c] : type.calls) {
            names.push_back(name);
        }
        // The names come from two separate collections, so they are sorted together for the
        // message. Message names are not part of the list.
        std::sort(names.begin(), names.end());
        return Status::error(fmt::format("{} has no operation \"{}\" (operations: {})", type.name, m.member,
                                         platform::joinNames(names)));
    }
    const Result<Component*> component = findComponent(run.world(), type, words.object);
    if (!component) {
        return component.status();
    }
    // On the very component `field` would read (a component of a derived type included).
    if (operation != nullptr && words.args.empty()) {
        (*operation)(**component);
        return {};
    }
    if (call != type.calls.end()) {
        const std::vector<ArgKind>& kinds = call->second.parameters;
        // The number of words must match the parameters exactly; there are no default arguments.
        if (words.args.size() != kinds.size()) {
            std::vector<std::string> wanted;
            wanted.reserve(kinds.size());
            for (ArgKind k : kinds) {
                wanted.emplace_back(kindName(k));
            }
            return Status::error(fmt::format("{} takes {} argument(s) ({}), got {}", line.args[0], kinds.size(),
                                             platform::joinNames(wanted), words.args.size()));
        }
        std::vector<MessageArg> args;
        // All words are converted before the call is made, so a bad one stops the run with the
        // component untouched. The message counts arguments from 1.
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            Result<MessageArg> arg = argOf(words.args[i], kinds[i]);
            if (!arg) {
                return Status::error(fmt::format("{} argument {}: {}", line.args[0], i + 1, arg.message()));
            }
            args.push_back(std::move(*arg));
        }
        call->second.call(**component, args);
        return {};
    }
    // A message without a word gets a default-made MessageArg; with one word its kind is guessed
    // from how it is written.
    if (message != nullptr && words.args.size() <= 1) {
        message->call(**component, words.args.empty() ? MessageArg{} : guessedArg(words.args[0]));
        return {};
    }
    // Reached when an operation was given arguments that no call or message of that name could
    // take, as in `call Door.Open a b`, or when a message got more than one.
    return Status::error(fmt::format("{} takes {}, got {} argument(s)", line.args[0],
                                     message != nullptr ? "at most one argument" : "no arguments", words.args.size()));
}

// ---- counting --------------------------------------------------------------------------------

// Live, enabled instances: behaviours that are active and enabled, other components on active
// objects.
Result<int> countOf(const World& world, const std::string& typeName) {
    // An unknown type is an error and not a count of 0, so a misspelt name stops the run.
    const Result<const TypeInfo*> type = findType(world, typeName);
    if (!type) {
        return type.status();
    }
    int count = 0;
    for (const GameObject* object : world.allObjects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        // Goes through all the components instead of stopping at the first match, so an object
        // carrying two of the type counts twice. The match follows the same rule as componentOf,
        // derived types included.
        for (const auto& c : object->components()) {
            const bool match = (*type)->isInstance ? (*type)->isInstance(*c) : &c->type() == *type;
            if (!match) {
                continue;
            }
            // The cast gives null for a component that is not a Behaviour; such a component has no
            // enabled state to ask here, so the active object is enough.
            const auto* behaviour = dynamic_cast<const Behaviour*>(c.get());
            if (behaviour == nullptr || behaviour->isActiveAndEnabled()) {
                ++count;
            }
        }
    }
    return count;
}

Status runCount(Automation& run, const ScriptLine& line) {
    const Result<int> count = countOf(run.world(), line.args[0]);
    if (!count) {
        return count.status();
    }
    run.out() << line.args[0] << '=' << *count << std::endl;
    return {};
}

// ---- wait-until ------------------------------------------------------------------------------

enum class Op { equal, notEqual, less, lessEqual, greater, greaterEqual, contains };

// Only the exact spellings count; "=" alone gives nullopt, which checkWaitUntil turns into an
// error before the run.
std::optional<Op> opOf(std::string_view word) {
    constexpr std::pair<std::string_view, Op> kOps[] = {
        {"==", Op::equal},          {"!=", Op::notEqual}, {"<", Op::less},
        {"<=", Op::lessEqual},      {">", Op::greater},   {">=", Op::greaterEqual},
        {"contains", Op::contains},
    };
    for (const auto& [name, op] : kOps) {
        if (name == word) {
            return op;
        }
    }
    return std::nullopt;
}

// These four need numbers on both sides, while ==, != and contains also work on text.
bool ordering(Op op) {
    return op == Op::less || op == Op::lessEqual || op == Op::greater || op == Op::greaterEqual;
}

template <typename T>
bool compare(const T& got, Op op, const T& want) {
    switch (op) {
    case Op::equal:
        return got == want;
    case Op::notEqual:
        return got != want;
    case Op::less:
        return got < want;
    case Op::lessEqual:
        return got <= want;
    case Op::greater:
        return got > want;
    case Op::greaterEqual:
        return got >= want;
    // Not a result anyone waits for: compareText deals with contains before calling this, and
    // checkWaitUntil refuses it for key and count.
    case Op::contains:
        return false;
    }
    return false;
}

// Numbers compare as numbers when both sides are numbers; otherwise text compares as text.
Result<bool> compareText(const std::string& got, Op op, const std::string& want) {
    // Text search applies even when both sides look like numbers, so "120" contains "2".
    if (op == Op::contains) {
        return got.find(want) != std::string::npos;
    }
    // With two numbers the spelling does not matter: "10" equals "10.0". If either side is not a
    // number, == and != compare the exact text.
    const auto a = parseFloat(got);
    const auto b = parseFloat(want);
    if (a && b) {
        return compare(*a, op, *b);
    }
    // checkWaitUntil has already made sure that the wanted side of an ordering is a number, so the
    // value found is the one to name. The error ends the run at once instead of waiting for the
    // timeout.
    if (ordering(op)) {
        return Status::error(fmt::format("\"{}\" is not a number", got));
    }
    return compare(got, op, want);
}

/// The words of each condition: its kind, then these many words, then the timeout.
struct ConditionShape {
    const char* kind;
    std::size_t minWords;
    std::size_t maxWords;
    const char* usage;
};

// A minimum of three words also tells checkWaitUntil that the condition has an operator and a
// value. `field Player.health >= 10 Boss 5` has four words between the kind and the timeout, the
// last of them the object. A new kind needs a row here and a branch in conditionOf, whose final
// branch treats anything left over as a field.
constexpr ConditionShape kConditions[] = {
    {"key", 3, 3, "key KEY OP N"},      {"field", 3, 4, "field Type.field OP V [OBJECT]"},
    {"text", 3, 3, "text OBJECT OP V"}, {"count", 3, 3, "count TYPE OP N"},
    {"gone", 1, 1, "gone OBJECT"},      {"exists", 1, 1, "exists OBJECT"},
};

const ConditionShape* shapeOf(std::string_view kind) {
    for (const ConditionShape& s : kConditions) {
        if (s.kind == kind) {
            return &s;
        }
    }
    return nullptr;
}

Status checkWaitUntil(const Words& a) {
    const ConditionShape* shape = shapeOf(a[0]);
    if (shape == nullptr) {
        return Status::error(
            fmt::format("unknown condition \"{}\" (expected key, field, text, count, gone or exists)", a[0]));
    }
    // The subtraction is unsigned and wraps round for fewer than two words, which is why the
    // condition below tests the size before it looks at this number.
    const std::size_t words = a.size() - 2; // without the kind and the timeout
    if (a.size() < 2 || words < shape->minWords || words > shape->maxWords) {
        return Status::error(fmt::format("{} takes {} then the timeout", a[0], shape->usage));
    }
    if (!parseSeconds(a.back())) {
        return expected("a timeout in seconds (0 or more) as the last word", a.back());
    }
    // From here on a[2] is the operator and a[3] the value. `gone` and `exists` have neither, so
    // they need no further check.
    if (shape->minWords == 3) {
        const auto op = opOf(a[2]);
        if (!op) {
            return expected("a comparison (==, !=, <, <=, >, >= or contains)", a[2]);
        }
        if (a[0] == "key" || a[0] == "count") {
            if (*op == Op::contains) {
                return Status::error(fmt::format("{} compares numbers: contains does not apply", a[0]));
            }
            // The value is checked with the parser that conditionOf uses for the same kind: 32-bit
            // for a key, 64-bit and not negative for a count.
            if (a[0] == "key") {
                return checkInt32(a[3]);
            }
            return parseCount(a[3]) ? Status::ok() : expected("a count (0 or more)", a[3]);
        }
        if (a[0] == "field") {
            if (Status s = checkMember(a[1], "field"); !s) {
                return s;
            }
        }
        // Equality and contains accept any text, so only the ordering operators insist on a
        // number.
        if (ordering(*op) && !parseFloat(a[3])) {
            return expected(fmt::format("a number after {}", a[2]), a[3]);
        }
    }
    return {};
}

// Builds the test that the runner keeps and repeats over many frames, long after this call has
// returned. The closures therefore copy the words they need and hold only the world by reference,
// which has to outlive the runner. The words are dereferenced on the strength of checkWaitUntil.
Automation::Condition conditionOf(World& world, const ScriptLine& line) {
    const Words& a = line.args;
    const std::string kind = a[0];
    if (kind == "gone" || kind == "exists") {
        const bool wantGone = kind == "gone";
        return [&world, name = a[1], wantGone](std::string& observed) -> Result<bool> {
            // find() sees active objects only, so an object that is switched off counts as gone.
            // For `gone`, present = false and wantGone = true differ, and the condition holds.
            const bool present = world.find(name) != nullptr;
            observed = present ? fmt::format("\"{}\" is there", name) : fmt::format("\"{}\" is gone", name);
            return present != wantGone;
        };
    }
    const Op op = *opOf(a[2]);
    const std::string want = a[3];
    if (kind == "key") {
        // The wanted number is parsed once, when the closure is made. Both sides stay 32-bit
        // integers, so the comparison is exact.
        return [&world, key = a[1], op, want = *parseInt32(want)](std::string& observed) -> Result<bool> {
            const std::int32_t got = world.store().getInt(key);
            observed = fmt::format("{} is {}", key, got);
            return compare(got, op, want);
        };
    }
    if (kind == "count") {
        return [&world, type = a[1], op, want = *parseCount(want)](std::string& observed) -> Result<bool> {
            const Result<int> got = countOf(world, type);
            if (!got) {
                return got.status();
            }
            observed = fmt::format("{} counts {}", type, *got);
            // compare takes two values of one type, so the int count is widened to match the
            // 64-bit wanted value.
            return compare(static_cast<std::int64_t>(*got), op, want);
        };
    }
    if (kind == "text") {
        return [&world, name = a[1], op, want](std::string& observed) -> Result<bool> {
            const GameObject* object = world.find(name);
            // A missing object means "not yet": the wait goes on, and this text explains a
            // timeout. An object that is there but shows no text is an error and ends the run.
            if (object == nullptr) {
                observed = fmt::format("no active object named \"{}\"", name);
                return false;
            }
            const std::string* text = shownText(*object);
            if (text == nullptr) {
                return Status::error(fmt::format("\"{}\" shows no text", name));
            }
            observed = fmt::format("{} shows \"{}\"", name, *text);
            return compareText(*text, op, want);
        };
    }
    std::optional<std::string> object;
    // Six words are the kind, member, operator, value, object and timeout; with five the object is
    // left out.
    if (a.size() == 6) {
        object = a[4];
    }
    return [&world, member = a[1], op, want, object](std::string& observed) -> Result<bool> {
        // The pointer leads to the closure's own copy of the name. Unlike in `text`, a missing
        // object or component is an error here and stops the run, so a script that expects an
        // object to appear should wait for it with `exists` first.
        const Result<FieldRef> ref = findField(world, member, object ? &*object : nullptr);
        if (!ref) {
            return ref.status();
        }
        const std::string got = ref->field->text(*ref->component);
        observed = fmt::format("{} is {}", member, got);
        return compareText(got, op, want);
    };
}

Status runWaitUntil(Automation& run, const ScriptLine& line) {
    // Named in messages as written, without the timeout: "key Gold >= 500".
    const ScriptLine condition{line.line, line.args[0], Words(line.args.begin() + 1, line.args.end() - 1)};
    // The condition is only stored here; advance() tests it for the first time right after this
    // function returns, so one that already holds costs no frame.
    run.waitUntil(conditionOf(run.world(), line), *parseSeconds(line.args.back()), formatLine(condition));
    return {};
}

// ---- objects and scenes ----------------------------------------------------------------------

Status runPos(Automation& run, const ScriptLine& line) {
    // Only active objects have their position printed. fixed3 keeps the output to three decimals,
    // so 1.23456 prints as 1.235.
    const Result<GameObject*> object = findActiveObject(run.world(), line.args[0]);
    if (!object) {
        return object.status();
    }
    const Vec3 p = (*object)->transform().position();
    run.out() << line.args[0] << '=' << fixed3(p.x) << ' ' << fixed3(p.y) << ' ' << fixed3(p.z) << std::endl;
    return {};
}

Status runExpectScene(Automation& run, const ScriptLine& line) {
    const std::string& active = run.world().scenes().activeSceneName();
    return active == line.args[0] ? Status::ok()
                                  : Status::error(fmt::format("expected scene {}, the active scene is {}", line.args[0],
                                                              active.empty() ? "none" : active));
}

Status runLoad(Automation& run, const ScriptLine& line) {
    SceneManager& scenes = run.world().scenes();
    // An unknown name is refused here with the list of known scenes, instead of being noticed a
    // frame later as a load that did not happen.
    if (!scenes.hasScene(line.args[0])) {
        return Status::error(fmt::format("unknown scene \"{}\" (known scenes: {})", line.args[0],
                                         platform::joinNames(scenes.knownScenes())));
    }
    scenes.loadScene(line.args[0]);
    // The load is performed during the next frame, so expectLoad holds back the commands after
    // this one until that frame has been stepped and fails the run if the scene was not reported
    // as loaded.
    run.expectLoad(line.args[0]);
    return {};
}

// `show OBJECT on|off` switches an object on or off as the game would (SetActive): a test shows
// together what play shows at once (an icon, a meter, a hint) to see them side by side.
Status checkShow(const Words& a) {
    return a[1] == "on" || a[1] == "off" ? Status::ok() : expected("on or off", a[1]);
}

Status runShow(Automation& run, const ScriptLine& line) {
    // The lookup includes inactive objects; otherwise `show OBJECT on` could not find what it has
    // to switch on.
    const Result<GameObject*> object = findObject(run.world(), line.args[0]);
    if (!object) {
        return object.status();
    }
    (*object)->setActive(line.args[1] == "on");
    return {};
}

Status runQuit(Automation& run, const ScriptLine&) {
    // This only sets a flag. advance() sees it as soon as the command returns, and the rest of the
    // script does not run.
    run.quit();
    return {};
}

// `teleport X Y Z [YAW]` moves the player; `teleport OBJECT X Y Z [YAW]` any object.
bool namesObject(const Words& a) {
    // Four words can mean two things, so the first decides: `teleport 1 2 3 90` turns the player
    // to 90 degrees, and `teleport Crate 1 2 3` moves the crate. An object whose name is itself a
    // number can be addressed only with all five words.
    return a.size() == 5 || (a.size() == 4 && !parseFloat(a[0]));
}

Status checkTeleport(const Words& a) {
    const std::size_t first = namesObject(a) ? 1 : 0;
    if (a.size() - first < 3) {
        return Status::error("expected metres X Y Z after the object");
    }
    // Starts after the object's name, if there is one. All the remaining words must be numbers,
    // since runTeleport dereferences them unchecked. `teleport Crate 1 2` has three words, so
    // "Crate" is read as X and refused.
    for (std::size_t i = first; i < a.size(); ++i) {
        if (!parseFloat(a[i])) {
            return expected("metres X Y Z and degrees YAW", a[i]);
        }
    }
    return {};
}

/// Moves `object` to `at` (turned to face `yaw` degrees when given) as a teleport does: its
/// components drop their motion and take the new pose (a rigid body follows its moved transform at
/// the next physics step).
void place(Automation& run, GameObject& object, Vec3 at, std::optional<float> yaw) {
    Transform& t = object.transform();
    t.setPosition(at);
    if (yaw) {
        // This replaces the whole rotation, so any pitch or roll is lost. Without a yaw the object
        // keeps the way it was facing.
        t.setRotation(fromEuler(0.0f, *yaw, 0.0f));
    }
    // Sent after the transform is set, so that components handling the message read the new pose.
    run.world().broadcastMessage(object, "OnTeleport");
}

Result<GameObject*> taggedPlayer(const World& world) {
    GameObject* player = world.findWithTag("Player");
    if (player == nullptr) {
        return Status::error("no active object is tagged \"Player\"");
    }
    return player;
}

Status runTeleport(Automation& run, const ScriptLine& line) {
    // Must split the words just as checkTeleport did, which is why both ask namesObject.
    const bool named = namesObject(line.args);
    const Result<GameObject*> object = named ? findActiveObject(run.world(), line.args[0]) : taggedPlayer(run.world());
    if (!object) {
        return object.status();
    }
    const std::size_t first = named ? 1 : 0;
    const Vec3 at{*parseFloat(line.args[first]), *parseFloat(line.args[first + 1]), *parseFloat(line.args[first + 2])};
    // Four words after the object mean that a yaw was given. In `teleport Crate 1 2 3 90`, first
    // is 1 and the size 5 equals 1 + 4, so the yaw is word 4.
    place(run, **object, at, line.args.size() == first + 4 ? parseFloat(line.args[first + 3]) : std::optional<float>{});
    return {};
}

// `teleport-to OBJECT [YAW]` stands the player where OBJECT lies: its origin one metre above the
// object's (the player's origin is the middle of its capsule), so a script walks a map by the
// names of its things rather than by coordinates that change with the layout.
constexpr float kStandAbove = 1.0f;

Status checkTeleportTo(const Words& a) {
    if (a.size() == 2 && !parseFloat(a[1])) {
        return expected("degrees YAW", a[1]);
    }
    return {};
}

Status runTeleportTo(Automation& run, const ScriptLine& line) {
    // Both objects are looked up before anything moves, so a missing one leaves the player where
    // it was.
    const Result<GameObject*> target = findActiveObject(run.world(), line.args[0]);
    if (!target) {
        return target.status();
    }
    const Result<GameObject*> player = taggedPlayer(run.world());
    if (!player) {
        return player.status();
    }
    // A target at (4, 0.5, 2) puts the player at (4, 1.5, 2). The target's own rotation is not
    // taken over; the player turns only when YAW is given.
    const Vec3 at = (*target)->transform().position() + Vec3{0.0f, kStandAbove, 0.0f};
    place(run, **player, at, line.args.size() == 2 ? parseFloat(line.args[1]) : std::optional<float>{});
    return {};
}

// The two numbers are the fewest and the most words after the command's name. The check and run
// functions index the words within these limits, so changing a limit means going through both
// functions of that row. A null check marks commands whose words can only be judged against the
// running world, such as object, type and scene names.
constexpr CommandEntry kCommands[] = {
    {"wait", "wait SECONDS", 1, 1, checkSeconds, runWait, false},
    {"frames", "frames N", 1, 1, checkFrames, runFrames, false},
    {"realtime", "realtime on|off", 1, 1, checkOnOff, runRealtime, false},
    {"wait-until", "wait-until CONDITION TIMEOUT", 3, 7, checkWaitUntil, runWaitUntil, false},
    {"set", "set KEY VALUE", 2, 2, checkKeyValue, runSet},
    {"get", "get KEY", 1, 1, nullptr, runGet},
    {"expect", "expect KEY VALUE", 2, 2, checkKeyValue, runExpect},
    {"field", "field Type.field [OBJECT]", 1, 2, checkField, runField},
    {"expect-field", "expect-field Type.field VALUE [OBJECT]", 2, 3, checkField, runExpectField},
    {"set-field", "set-field Type.field VALUE [OBJECT]", 2, 3, checkField, runSetField},
    {"call", "call Type.Operation [ARGS...] [on OBJECT] | call Type.Operation OBJECT", 1, 12, checkCall, runCall},
    {"count", "count TYPE", 1, 1, nullptr, runCount},
    {"pos", "pos OBJECT", 1, 1, nullptr, runPos},
    {"expect-scene", "expect-scene NAME", 1, 1, nullptr, runExpectScene},
    {"load", "load NAME", 1, 1, nullptr, runLoad},
    {"show", "show OBJECT on|off", 2, 2, checkShow, runShow},
    {"quit", "quit", 0, 0, nullptr, runQuit},
    {"teleport", "teleport [OBJECT] X Y Z [YAW]", 3, 5, checkTeleport, runTeleport},
    {"teleport-to", "teleport-to OBJECT [YAW]", 1, 2, checkTeleportTo, runTeleportTo},
};

// Leaves `run` empty, which is what marks the command as unavailable. CommandTable::check then
// refuses a script that uses it and quotes the text built here, for example "comes with the
// renderer".
Command unavailable(std::string name, std::string usage, int minArgs, int maxArgs, std::string bringer) {
    Command command;
    command.name = std::move(name);
    command.usage = std::move(usage);
    command.minArgs = minArgs;
    command.maxArgs = maxArgs;
    command.unavailable = "comes with " + std::move(bringer);
    return command;
}

} // namespace

} // namespace platform::automation

namespace platform {

CommandTable standardCommands() {
    CommandTable table;
    for (const automation::CommandEntry& entry : automation::kCommands) {
        // A later set() with the same name replaces the entry, so the order here matters:
        // addInputCommands could override a command from the table above, and a backend can put a
        // working screenshot in place of the entry below.
        table.set(automation::toCommand(entry));
    }
    automation::addInputCommands(table);
    table.set(automation::unavailable("screenshot", "screenshot FILE", 1, 1, "the renderer"));
    return table;
}

} // namespace platform
