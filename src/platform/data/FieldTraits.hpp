#pragma once
// How each kind of field is read from scene data, copied by instantiate and shown as text.
// Every specialisation has: expected() (for error messages), read(value, json, ctx),
// copy(dst, src, remap) and text(value).

#include "platform/core/Math.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/TypeInfo.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

/// A template named in scene data as "@name"; resolved to its prototype when the data loads.
struct TemplateRef {
    std::string name;
    Handle<GameObject> prototype;

    GameObject* get() const { return prototype.get(); }
    explicit operator bool() const { return prototype.alive(); }
};

/// An asset named in scene data as "kind:name" ("clip:shot", "tex:brick", "mat:floor").
/// The system that owns the kind resolves the name.
struct AssetRef {
    std::string kind;
    std::string name;

    bool empty() const { return name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

/// Whether `name` can name a template or an asset: words separated by single slashes (folders
/// below the content folder's own), none of them "." or "..", no backslash or NUL. Names pick files
/// inside the content folder, so a name must never reach outside it.
bool isPlainName(std::string_view name);
/// Why `name` is not a plain name ("" when it is), for messages.
std::string plainNameProblem(std::string_view name);

/// The JSON type of a value, for error messages.
std::string describeJson(const nlohmann::json& j);
/// Reads n numbers from an array into out; fails with `expected` otherwise.
bool readNumbers(const nlohmann::json& j, float* out, int n, const char* expected, LoadContext& ctx);
bool readColor(const nlohmann::json& j, Color& out, LoadContext& ctx);

template <typename T, typename Enable = void>
struct FieldTraits; // an unsupported field type fails to compile here

template <typename T>
struct ValueCopy {
    static void copy(T& dst, const T& src, const RemapTable&) { dst = src; }
};

template <>
struct FieldTraits<bool> : ValueCopy<bool> {
    static std::string expected() { return "true or false"; }
    static void read(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.fail("expected true or false, got " + describeJson(j));
            return;
        }
        v = j.get<bool>();
    }
    static std::string text(bool v) { return v ? "true" : "false"; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : ValueCopy<T> {
    static std::string expected() { return "a whole number"; }
    static void read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.fail("expected a whole number, got " + describeJson(j));
            return;
        }
        const double d = j.get<double>();
        if (std::floor(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.fail(fmt::format("expected a whole number from {} to {}, got {}", std::numeric_limits<T>::min(),
                                 std::numeric_limits<T>::max(), j.dump()));
            return;
        }
        v = static_cast<T>(d);
    }
    static std::string text(T v) { return std::to_string(v); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : ValueCopy<T> {
    static std::string expected() { return "a whole number (enumeration)"; }
    static void read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number_integer() || j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            j.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            ctx.fail("expected a whole number (enumeration), got " + (j.is_number() ? j.dump() : describeJson(j)));
            return;
        }
        v = static_cast<T>(j.get<int>());
    }
    static std::string text(T v) { return std::to_string(static_cast<int>(v)); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : ValueCopy<T> {
    static std::string expected() { return "a number"; }
    static void read(T& v, const nlohmann::json& j, LoadContext& ctx) {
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
        v = value;
    }
    static std::string text(T v) { return fmt::format("{}", v); }
};

template <>
struct FieldTraits<std::string> : ValueCopy<std::string> {
    static std::string expected() { return "a string"; }
    static void read(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.fail("expected a string, got " + describeJson(j));
            return;
        }
        v = j.get<std::string>();
    }
    static std::string text(const std::string& v) { return v; }
};

template <int N, typename V>
struct VectorTraits : ValueCopy<V> {
    static std::string expected() { return fmt::format("an array of {} numbers", N); }
    static void read(V& v, const nlohmann::json& j, LoadContext& ctx) {
        float values[N];
        if (readNumbers(j, values, N, "numbers", ctx)) {
            for (int i = 0; i < N; ++i) {
                v[i] = values[i];
            }
        }
    }
    static std::string text(const V& v) {
        std::string out;
        for (int i = 0; i < N; ++i) {
            out += (i == 0 ? "" : " ") + fmt::format("{}", v[i]);
        }
        return out;
    }
};
template <>
struct FieldTraits<Vec2> : VectorTraits<2, Vec2> {};
template <>
struct FieldTraits<Vec3> : VectorTraits<3, Vec3> {};
template <>
struct FieldTraits<Vec4> : VectorTraits<4, Vec4> {};

template <>
struct FieldTraits<Quat> : ValueCopy<Quat> {
    static std::string expected() { return "Euler angles [x, y, z] in degrees"; }
    static void read(Quat& v, const nlohmann::json& j, LoadContext& ctx) {
        float e[3];
        if (readNumbers(j, e, 3, "Euler angles in degrees", ctx)) {
            v = fromEuler(Vec3{e[0], e[1], e[2]});
        }
    }
    static std::string text(const Quat& q) { return FieldTraits<Vec3>::text(eulerAngles(q)); }
};

template <>
struct FieldTraits<Color> : ValueCopy<Color> {
    static std::string expected() { return "a colour [r, g, b(, a)] or a colour name"; }
    static void read(Color& v, const nlohmann::json& j, LoadContext& ctx) { readColor(j, v, ctx); }
    static std::string text(const Color& c) { return fmt::format("{} {} {} {}", c.r, c.g, c.b, c.a); }
};

template <>
struct FieldTraits<Rect> : ValueCopy<Rect> {
    static std::string expected() { return "a rectangle [x, y, width, height]"; }
    static void read(Rect& v, const nlohmann::json& j, LoadContext& ctx) {
        float r[4];
        if (readNumbers(j, r, 4, "numbers [x, y, width, height]", ctx)) {
            v = Rect{r[0], r[1], r[2], r[3]};
        }
    }
    static std::string text(const Rect& r) { return fmt::format("{} {} {} {}", r.x, r.y, r.width, r.height); }
};

template <>
struct FieldTraits<LayerMask> : ValueCopy<LayerMask> {
    static std::string expected() { return "a layer mask (a number, or a list of layers 0 to 31)"; }
    static void read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const LayerMask& m) { return std::to_string(m.bits); }
};

template <>
struct FieldTraits<TemplateRef> {
    static std::string expected() { return "a template reference \"@name\""; }
    static void read(TemplateRef& v, const nlohmann::json& j, LoadContext& ctx);
    static void copy(TemplateRef& dst, const TemplateRef& src, const RemapTable&) { dst = src; }
    static std::string text(const TemplateRef& t) { return t.name.empty() ? "none" : "@" + t.name; }
};

template <>
struct FieldTraits<AssetRef> : ValueCopy<AssetRef> {
    static std::string expected() { return "an asset name \"kind:name\""; }
    static void read(AssetRef& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const AssetRef& a) { return a.empty() ? "none" : a.kind + ":" + a.name; }
};

/// Resolves "#id..." references to objects, transforms and components.
struct ReferenceReader {
    /// Checks the text and defers the resolution; `apply` receives the target object.
    static void read(const nlohmann::json& j, LoadContext& ctx, LoadContext::Apply apply);
    static std::string text(const GameObject* target, std::string_view typeName);
};

template <typename T>
struct FieldTraits<Handle<T>> {
    static std::string expected() {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "an object reference \"#id\"";
        } else {
            return "a component reference \"#id\" or \"#id:Type\"";
        }
    }
    static void read(Handle<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        const TypeRegistry* types = &ctx.library().types();
        ReferenceReader::read(j, ctx, [&v, types](GameObject& target, const std::string& typeName) -> std::string {
            static_cast<void>(types); // only a component reference looks its type up
            if constexpr (std::is_same_v<T, GameObject>) {
                if (!typeName.empty()) {
                    return "an object reference names no component type";
                }
                v = Handle<GameObject>(&target);
            } else if constexpr (std::is_same_v<T, Transform>) {
                v = Handle<Transform>(&target.transform());
            } else {
                const TypeInfo* named = typeName.empty() ? nullptr : types->find(typeName);
                if (!typeName.empty() && named == nullptr) {
                    return fmt::format("unknown component type \"{}\"", typeName);
                }
                for (const auto& c : target.components()) {
                    auto* t = dynamic_cast<T*>(c.get());
                    if (t != nullptr && (named == nullptr || (named->isInstance && named->isInstance(*c)))) {
                        v = Handle<T>(t);
                        return {};
                    }
                }
                return fmt::format("object \"{}\" has no {} component", target.name(),
                                   typeName.empty() ? std::string("matching") : typeName);
            }
            return {};
        });
    }
    static void copy(Handle<T>& dst, const Handle<T>& src, const RemapTable& remap) {
        T* target = src.get();
        dst = Handle<T>(target == nullptr ? nullptr : static_cast<T*>(remap.map(target)));
    }
    static std::string text(const Handle<T>& h) {
        const T* t = h.get();
        if (t == nullptr) {
            return "none";
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return ReferenceReader::text(t, {});
        } else {
            return ReferenceReader::text(&t->gameObject(), t->typeName());
        }
    }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static std::string expected() { return "an array of " + FieldTraits<T>::expected(); }
    static void read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.fail("expected " + expected() + ", got " + describeJson(j));
            return;
        }
        // Sized first: deferred references hold the elements' addresses.
        v.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
            PointerScope scope(ctx, i);
            FieldTraits<T>::read(v[i], j[i], ctx);
        }
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const RemapTable& remap) {
        dst.assign(src.size(), T{});
        for (std::size_t i = 0; i < src.size(); ++i) {
            FieldTraits<T>::copy(dst[i], src[i], remap);
        }
    }
    static std::string text(const std::vector<T>& v) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += (i == 0 ? "" : ", ") + FieldTraits<T>::text(v[i]);
        }
        return out + "]";
    }
};

} // namespace platform
