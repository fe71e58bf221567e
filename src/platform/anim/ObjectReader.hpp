#pragma once
// Reading small JSON objects inside reflected fields (clips, animator states and transitions):
// every key must be known, required keys must be there, and each value goes through its own
// FieldTraits so errors name the exact place.

#include "platform/data/FieldTraits.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string_view>

namespace platform::anim {

/// Fails unless `j` is an object whose keys are all in `known`.
inline bool checkObject(const nlohmann::json& j, std::initializer_list<std::string_view> known, const char* what,
                        LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail(std::string("expected ") + what + ", got " + describeJson(j));
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        bool found = false;
        for (std::string_view k : known) {
            found = found || k == key;
        }
        if (!found) {
            PointerScope scope(ctx, key);
            ctx.fail("unknown key \"" + key + "\" in " + what);
            return false;
        }
    }
    return true;
}

/// Reads `key` into `value` when present; a missing required key fails.
template <typename T>
bool readKey(const nlohmann::json& j, const char* key, T& value, bool required, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) {
            ctx.fail(std::string("missing key \"") + key + "\"");
        }
        return !required;
    }
    PointerScope scope(ctx, std::string(key));
    FieldTraits<T>::read(value, *it, ctx);
    return !ctx.failed();
}

} // namespace platform::anim
