#pragma once
// What a component's header needs to declare its reflection and its template and asset fields,
// without the field traits: those come with platform/data/Reflect.hpp, which the component's .cpp
// includes where it defines reflect().

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {

class TypeRegistry;
template <typename T>
class TypeBuilder;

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

} // namespace platform
