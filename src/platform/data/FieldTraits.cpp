/*
 * Converts JSON values into typed field values, and several of those types back into text for
 * display. A reader checks the shape of the value first and reports a mismatch through the
 * LoadContext, which carries the current file and JSON pointer; the caller then carries on or
 * stops by asking the context, not by catching anything here. Plain values are stored at once.
 * Template and object references are only checked for spelling at first and are finished by
 * callbacks handed to the context, so the fields they write to must keep their addresses until
 * those callbacks have run.
 */
#include "platform/data/FieldTraits.hpp"

#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {

std::string plainNameProblem(std::string_view name) {
    if (name.empty()) {
        return "a name cannot be empty";
    }
    // Folders below the templates or assets folder are fine ("weapons/pistol"); a way out is not.
    bool bad = name.front() == '/' || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos;
    // Walks the name one segment at a time. For "weapons/pistol" (14 characters) end is 7, then
    // 14, and start becomes 15, which stops the loop. The test is <= and not < so that a trailing
    // slash still yields a last, empty segment: in "a/" start reaches 2, equal to the size, and
    // the empty part is refused.
    for (std::size_t start = 0; !bad && start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        bad = part.empty() || part == "." || part == "..";
        start = end + 1;
    }
    if (bad) {
        return fmt::format("\"{}\" is a path; expected a name, with folders below this one if any (no .., no "
                           "leading or doubled /, no \\)",
                           name);
    }
    return {};
}

bool isPlainName(std::string_view name) {
    return plainNameProblem(name).empty();
}

// The array case includes the length, so a message about a wrong element count shows both the
// wanted and the actual number.
std::string describeJson(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return fmt::format("an array of {}", j.size());
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "an unusable value";
    }
}

// Elements are written to out as they are accepted, so a failure at index 2 leaves the first two
// already overwritten. The callers therefore read into a local array and copy it to the field only
// on true.
bool readNumbers(const nlohmann::json& j, float* out, int n, const char* expected, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.fail(fmt::format("expected an array of {} {}, got {}", n, expected, describeJson(j)));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const auto& e = j[static_cast<std::size_t>(i)];
        // Numbers beyond the largest float would turn into infinity.
        if (!e.is_number() || !std::isfinite(e.get<float>())) {
            // The failure is reported while this scope is open, so that it points at the offending
            // element and not at the whole array.
            PointerScope scope(ctx, static_cast<std::size_t>(i));
            ctx.fail(e.is_number()
                         ? fmt::format("expected a number from {} to {}, got {}", std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::max(), e.dump())
                         : "expected a finite number, got " + describeJson(e));
            return false;
        }
        out[i] = e.get<float>();
    }
    return true;
}

bool readColor(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    static const std::array<std::pair<const char*, Color>, 6> kNamed{{{"red", Color::red()},
                                                                      {"yellow", Color::yellow()},
                                                                      {"green", Color::green()},
                                                                      {"white", Color::white()},
                                                                      {"black", Color::black()},
                                                                      {"clear", Color::clear()}}};
    // Names are compared exactly, so "Red" is refused where "red" is accepted.
    if (j.is_string()) {
        for (const auto& [name, colour] : kNamed) {
            if (j.get_ref<const std::string&>() == name) {
                out = colour;
                return true;
            }
        }
        ctx.fail("expected a colour name (red, yellow, green, white, black, clear), got \"" + j.get<std::string>() +
                 "\"");
        return false;
    }
    // Alpha starts at 1 and stays there when three channels are given: [1, 0.5, 0] becomes 1, 0.5,
    // 0, 1. Channel values are not clamped to 0..1.
    float c[4] = {0, 0, 0, 1};
    // Anything but a three-element array is checked against four, which lets readNumbers produce
    // the error for wrong lengths and for values that are no array at all.
    const int n = j.is_array() && j.size() == 3 ? 3 : 4;
    if (!readNumbers(j, c, n, "colour channels [r, g, b(, a)]", ctx)) {
        return false;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

std::optional<double> readWholeNumber(const nlohmann::json& j, std::int64_t min, std::uint64_t max, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.fail("expected a whole number, got " + describeJson(j));
        return std::nullopt;
    }
    const double d = j.get<double>();
    // Tests the value and not the JSON type, so 3.0 passes as 3 while 3.5 fails the floor
    // comparison. The limits come from the field's type: for an 8-bit unsigned field 255 is
    // accepted and 256 refused, which has to happen before the caller casts down to that type.
    if (std::floor(d) != d || d < static_cast<double>(min) || d > static_cast<double>(max)) {
        ctx.fail(fmt::format("expected a whole number from {} to {}, got {}", min, max, j.dump()));
        return std::nullopt;
    }
    return d;
}

std::optional<int> readEnumNumber(const nlohmann::json& j, LoadContext& ctx) {
    // Stricter than readWholeNumber: a number written as 2.0 is a float to the JSON library and is
    // refused. Whether the number matches one of the enumerators is not checked.
    if (!j.is_number_integer() || j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        j.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        ctx.fail("expected a whole number (enumeration), got " + (j.is_number() ? j.dump() : describeJson(j)));
        return std::nullopt;
    }
    return j.get<int>();
}

namespace {

template <typename T>
void readFinite(T& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.fail("expected a number, got " + describeJson(j));
        return;
    }
    // A value beyond the field's range would turn into infinity.
    const T value = j.get<T>();
    if (!std::isfinite(value)) {
        ctx.fail(fmt::format("expected a number from {} to {}, got {}", std::numeric_limits<T>::lowest(),
                             std::numeric_limits<T>::max(), j.dump()));
        return;
    }
    // Assigned last, so a failed read leaves the field with the value it had before, such as a
    // default.
    v = value;
}

} // namespace

void readNumber(float& v, const nlohmann::json& j, LoadContext& ctx) {
    readFinite(v, j, ctx);
}

void readNumber(double& v, const nlohmann::json& j, LoadContext& ctx) {
    readFinite(v, j, ctx);
}

void readNumber(long double& v, const nlohmann::json& j, LoadContext& ctx) {
    readFinite(v, j, ctx);
}

std::string numberText(float v) {
    return fmt::format("{}", v);
}

std::string numberText(double v) {
    return fmt::format("{}", v);
}

std::string numberText(long double v) {
    return fmt::format("{}", v);
}

// Separators go before every number but the first: 1, 2.5 and 3 give "1 2.5 3", and n of 0 gives
// an empty string.
std::string numbersText(const float* values, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i == 0 ? "" : " ") + fmt::format("{}", values[i]);
    }
    return out;
}

void FieldTraits<bool>::read(bool& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.fail("expected true or false, got " + describeJson(j));
        return;
    }
    v = j.get<bool>();
}

void FieldTraits<std::string>::read(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.fail("expected a string, got " + describeJson(j));
        return;
    }
    v = j.get<std::string>();
}

void FieldTraits<Quat>::read(Quat& v, const nlohmann::json& j, LoadContext& ctx) {
    float e[3];
    if (readNumbers(j, e, 3, "Euler angles in degrees", ctx)) {
        v = fromEuler(Vec3{e[0], e[1], e[2]});
    }
}

// Only the quaternion is stored, so the angles shown are computed back from it and are not the
// ones remembered from the file.
std::string FieldTraits<Quat>::text(const Quat& q) {
    return FieldTraits<Vec3>::text(eulerAngles(q));
}

std::string FieldTraits<Color>::text(const Color& c) {
    return fmt::format("{} {} {} {}", c.r, c.g, c.b, c.a);
}

void FieldTraits<Rect>::read(Rect& v, const nlohmann::json& j, LoadContext& ctx) {
    float r[4];
    if (readNumbers(j, r, 4, "numbers [x, y, width, height]", ctx)) {
        v = Rect{r[0], r[1], r[2], r[3]};
    }
}

std::string FieldTraits<Rect>::text(const Rect& r) {
    return fmt::format("{} {} {} {}", r.x, r.y, r.width, r.height);
}

void FieldTraits<LayerMask>::read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx) {
    // A plain number is the bit mask itself, not a layer index: 5 selects layers 0 and 2, whereas
    // the list [5] selects layer 5, whose bit is 32.
    if (j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() <= 0xffffffffLL) {
        v.bits = static_cast<std::uint32_t>(j.get<std::int64_t>());
        return;
    }
    if (j.is_number_integer() && j.get<std::int64_t>() == -1) {
        v = LayerMask::all();
        return;
    }
    if (j.is_array()) {
        // Collected in a local mask, so a bad entry halfway through the list leaves the field
        // unchanged.
        LayerMask m;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number_integer() || j[i].get<std::int64_t>() < 0 || j[i].get<std::int64_t>() > 31) {
                PointerScope scope(ctx, i);
                ctx.fail("expected a layer from 0 to 31, got " + j[i].dump());
                return;
            }
            // The shifted 1 is unsigned because layer 31 needs the top bit of 32. Listing a layer
            // twice does no harm, since its bit is merely set again.
            m.bits |= 1u << j[i].get<int>();
        }
        v = m;
        return;
    }
    ctx.fail("expected " + expected() + ", got " + describeJson(j));
}

void FieldTraits<TemplateRef>::read(TemplateRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    // The order of the tests matters: get_ref may be used only once the value is known to be a
    // string. The length test refuses a lone "@".
    if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '@') {
        ctx.fail("expected a template reference \"@name\", got " + j.dump());
        return;
    }
    if (std::string problem = plainNameProblem(std::string_view(j.get_ref<const std::string&>()).substr(1));
        !problem.empty()) {
        ctx.fail("template reference: " + problem);
        return;
    }
    v.name = j.get<std::string>().substr(1);
    // Copied now because the context will have moved on to other fields by the time the callback
    // runs, and an error must still point at this one.
    const std::string pointer = ctx.pointer();
    // The name is set right away, the prototype only when this callback runs. It holds v and ctx
    // by reference and reads v.name at that moment, so both must still be alive and in place, and
    // the name unchanged.
    ctx.later([&v, &ctx, pointer] {
        ContentError error;
        GameObject* proto = ctx.library().prototype(ctx.world(), v.name, error);
        if (proto == nullptr) {
            ctx.fail(
                ContentError{ctx.file(), pointer, "template \"" + v.name + "\" could not be loaded: " + error.text()});
            return;
        }
        v.prototype = Handle<GameObject>(proto);
    });
}

void FieldTraits<AssetRef>::read(AssetRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    // A value that is no string gets npos here, so the next test rejects it before get_ref is
    // reached. The first colon splits the text: "sound:ui/click" gives colon 5, kind "sound" and
    // name "ui/click". An empty kind or an empty name is refused, and nothing is looked up or
    // loaded at this point.
    const auto colon = j.is_string() ? j.get_ref<const std::string&>().find(':') : std::string::npos;
    if (colon == std::string::npos || colon == 0 || colon + 1 >= j.get_ref<const std::string&>().size()) {
        ctx.fail("expected an asset name \"kind:name\", got " + j.dump());
        return;
    }
    const std::string& s = j.get_ref<const std::string&>();
    if (std::string problem = plainNameProblem(std::string_view(s).substr(colon + 1)); !problem.empty()) {
        ctx.fail("asset \"" + s + "\": " + problem);
        return;
    }
    v.kind = s.substr(0, colon);
    v.name = s.substr(colon + 1);
}

void ReferenceReader::read(const nlohmann::json& j, LoadContext& ctx, LoadContext::Apply apply) {
    // Null leaves the handle as it was, unlike template and asset references, which are reset by
    // null.
    if (j.is_null()) {
        return;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '#') {
        ctx.fail("expected a reference \"#id\", \"#id/Child\" or \"#id:Type\", got " + j.dump());
        return;
    }
    // The text is passed on whole, with its "#". The context later calls apply with the object
    // found and the type name, if one was given; apply returns an empty string on success or else
    // the message to report.
    ctx.defer(j.get<std::string>(), std::move(apply));
}

void ReferenceReader::readObject(Handle<GameObject>& v, const nlohmann::json& j, LoadContext& ctx) {
    read(j, ctx, [&v](GameObject& target, const std::string& typeName) -> std::string {
        if (!typeName.empty()) {
            return "an object reference names no component type";
        }
        v = Handle<GameObject>(&target);
        return {};
    });
}

void ReferenceReader::readTransform(Handle<Transform>& v, const nlohmann::json& j, LoadContext& ctx) {
    // A type name after the colon is ignored here, and there is no failure case, since transform()
    // yields a reference and not a pointer that could be null.
    read(j, ctx, [&v](GameObject& target, const std::string&) -> std::string {
        v = Handle<Transform>(&target.transform());
        return {};
    });
}

void ReferenceReader::readComponent(const nlohmann::json& j, LoadContext& ctx, Take take) {
    const TypeRegistry* types = &ctx.library().types();
    read(j, ctx, [types, take = std::move(take)](GameObject& target, const std::string& typeName) -> std::string {
        // Looked up before the components are searched, so that a misspelt type is reported as
        // unknown and not as absent from the object.
        const TypeInfo* named = typeName.empty() ? nullptr : types->find(typeName);
        if (!typeName.empty() && named == nullptr) {
            return fmt::format("unknown component type \"{}\"", typeName);
        }
        for (const auto& c : target.components()) {
            // The first component that passes the type filter and that take accepts wins; when
            // take declines, the search goes on. A named type without an isInstance test matches
            // nothing. With no type name, take alone decides, by the field's own type.
            if ((named == nullptr || (named->isInstance && named->isInstance(*c))) && take(*c)) {
                return {};
            }
        }
        return fmt::format("object \"{}\" has no {} component", target.name(),
                           typeName.empty() ? std::string("matching") : typeName);
    });
}

std::string ReferenceReader::text(const GameObject* target, std::string_view typeName) {
    std::string path = target->name();
    // Climbs from the target to its root, putting each ancestor in front: a Lock below Door below
    // House gives "House/Door/Lock", followed by ":" and the type name when there is one. The
    // target must not be null; the handle's text() checks that before calling.
    for (const Transform* t = target->transform().parent(); t != nullptr; t = t->parent()) {
        path.insert(0, t->gameObject().name() + "/");
    }
    return typeName.empty() ? path : path + ":" + std::string(typeName);
}

void readArray(const nlohmann::json& j, LoadContext& ctx, std::string (*expected)(), void* array,
               void (*resize)(void* array, std::size_t size),
               void (*element)(void* array, std::size_t index, const nlohmann::json& j, LoadContext& ctx)) {
    if (!j.is_array()) {
        ctx.fail("expected " + expected() + ", got " + describeJson(j));
        return;
    }
    // The size must be final before the first element is read, because growing the array later
    // would move elements whose addresses pending callbacks already hold.
    resize(array, j.size());
    // Stops at the first failure, leaving the remaining elements as resize made them. If the
    // context had already failed before the call, the array is sized but no element is read.
    for (std::size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
        PointerScope scope(ctx, i);
        element(array, i, j[i], ctx);
    }
}

} // namespace platform
