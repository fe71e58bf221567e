#pragma once
// How each kind of field is read from scene data, copied by instantiate and shown as text.
// Every specialisation has: expected() (for error messages), read(value, json, ctx),
// copy(dst, src, remap) and text(value).
//
// The readers live in FieldTraits.cpp, one per kind of field; the templates here (whole numbers,
// enumerations, references, arrays) only hand over what the reader needs, so a component's code
// does not compile the JSON library.

#include "platform/core/Math.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/TypeInfo.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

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
/// A whole number from `min` to `max`, or nothing (and a failure) otherwise.
std::optional<double> readWholeNumber(const nlohmann::json& j, std::int64_t min, std::uint64_t max, LoadContext& ctx);
/// An enumeration's value as a whole number within int, or nothing (and a failure) otherwise.
std::optional<int> readEnumNumber(const nlohmann::json& j, LoadContext& ctx);
/// A finite number of the field's type; fails and leaves `v` alone otherwise.
void readNumber(float& v, const nlohmann::json& j, LoadContext& ctx);
void readNumber(double& v, const nlohmann::json& j, LoadContext& ctx);
void readNumber(long double& v, const nlohmann::json& j, LoadContext& ctx);
/// The shortest text that reads back as the same number.
std::string numberText(float v);
std::string numberText(double v);
std::string numberText(long double v);
/// Numbers separated by single spaces.
std::string numbersText(const float* values, int n);

template <typename T, typename Enable = void>
struct FieldTraits; // an unsupported field type fails to compile here

template <typename T>
struct ValueCopy {
    static void copy(T& dst, const T& src, const RemapTable&) { dst = src; }
};

template <>
struct FieldTraits<bool> : ValueCopy<bool> {
    static std::string expected() { return "true or false"; }
    static void read(bool& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(bool v) { return v ? "true" : "false"; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : ValueCopy<T> {
    static std::string expected() { return "a whole number"; }
    static void read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (const std::optional<double> d =
                readWholeNumber(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), ctx)) {
            v = static_cast<T>(*d);
        }
    }
    static std::string text(T v) { return std::to_string(v); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : ValueCopy<T> {
    static std::string expected() { return "a whole number (enumeration)"; }
    static void read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (const std::optional<int> n = readEnumNumber(j, ctx)) {
            v = static_cast<T>(*n);
        }
    }
    static std::string text(T v) { return std::to_string(static_cast<int>(v)); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : ValueCopy<T> {
    static std::string expected() { return "a number"; }
    static void read(T& v, const nlohmann::json& j, LoadContext& ctx) { readNumber(v, j, ctx); }
    static std::string text(T v) { return numberText(v); }
};

template <>
struct FieldTraits<std::string> : ValueCopy<std::string> {
    static std::string expected() { return "a string"; }
    static void read(std::string& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const std::string& v) { return v; }
};

template <int N, typename V>
struct VectorTraits : ValueCopy<V> {
    static std::string expected() { return "an array of " + std::to_string(N) + " numbers"; }
    static void read(V& v, const nlohmann::json& j, LoadContext& ctx) {
        float values[N];
        if (readNumbers(j, values, N, "numbers", ctx)) {
            for (int i = 0; i < N; ++i) {
                v[i] = values[i];
            }
        }
    }
    static std::string text(const V& v) {
        float values[N];
        for (int i = 0; i < N; ++i) {
            values[i] = v[i];
        }
        return numbersText(values, N);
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
    static void read(Quat& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const Quat& q);
};

template <>
struct FieldTraits<Color> : ValueCopy<Color> {
    static std::string expected() { return "a colour [r, g, b(, a)] or a colour name"; }
    static void read(Color& v, const nlohmann::json& j, LoadContext& ctx) { readColor(j, v, ctx); }
    static std::string text(const Color& c);
};

template <>
struct FieldTraits<Rect> : ValueCopy<Rect> {
    static std::string expected() { return "a rectangle [x, y, width, height]"; }
    static void read(Rect& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const Rect& r);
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
    /// "#id" or "#id/Child" into an object handle.
    static void readObject(Handle<GameObject>& v, const nlohmann::json& j, LoadContext& ctx);
    /// "#id" or "#id/Child" into the target's transform.
    static void readTransform(Handle<Transform>& v, const nlohmann::json& j, LoadContext& ctx);
    /// "#id" or "#id:Type" into a component: `take` is offered the target's components in order
    /// (only those of the named type when there is one) and returns true for the one it keeps.
    using Take = std::function<bool(Component&)>;
    static void readComponent(const nlohmann::json& j, LoadContext& ctx, Take take);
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
        if constexpr (std::is_same_v<T, GameObject>) {
            ReferenceReader::readObject(v, j, ctx);
        } else if constexpr (std::is_same_v<T, Transform>) {
            ReferenceReader::readTransform(v, j, ctx);
        } else {
            ReferenceReader::readComponent(j, ctx, [&v](Component& c) {
                auto* t = dynamic_cast<T*>(&c);
                if (t != nullptr) {
                    v = Handle<T>(t);
                }
                return t != nullptr;
            });
        }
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

/// Reads a JSON array into a vector through type-free callbacks: `resize` sizes it first (deferred
/// references hold the elements' addresses), then `element` reads each entry in turn.
void readArray(const nlohmann::json& j, LoadContext& ctx, std::string (*expected)(), void* array,
               void (*resize)(void* array, std::size_t size),
               void (*element)(void* array, std::size_t index, const nlohmann::json& j, LoadContext& ctx));

template <typename T>
struct FieldTraits<std::vector<T>> {
    static std::string expected() { return "an array of " + FieldTraits<T>::expected(); }
    static void read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        readArray(
            j, ctx, &expected, &v,
            [](void* array, std::size_t size) { static_cast<std::vector<T>*>(array)->assign(size, T{}); },
            [](void* array, std::size_t index, const nlohmann::json& e, LoadContext& c) {
                FieldTraits<T>::read((*static_cast<std::vector<T>*>(array))[index], e, c);
            });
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
