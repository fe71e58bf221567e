#pragma once
// What the world knows about each component type: how to make one, which hooks it overrides,
// and its reflected fields, message handlers and button-callable operations. Filled by
// TypeBuilder (platform/data/Reflect.hpp) and read by the loader, instantiate and automation.

#include "platform/core/Math.hpp"
#include "platform/scene/Handle.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform {

class Component;
class GameObject;
class LoadContext;

/// The argument of a message sent by name.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vec3, Handle<GameObject>>;

/// Maps objects and components of an original hierarchy to their copies while instantiating.
class RemapTable {
public:
    void add(const Object* original, Object* copy) { mMap[original] = copy; }
    /// The copy of `original`, or `original` itself when it lies outside the copied hierarchy.
    Object* map(Object* original) const {
        auto it = mMap.find(original);
        return it == mMap.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> mMap;
};

struct FieldInfo {
    std::string name;
    /// Readable type for messages ("number", "3-vector", "reference to Transform", ...).
    std::string expected;
    /// Reads the field from scene data; reports problems through the context.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    /// Copies the field from another component of the same type, remapping references.
    std::function<void(Component&, const Component&, const RemapTable&)> copy;
    /// The value as text (automation's `field`).
    std::function<std::string(const Component&)> text;
};

struct MessageInfo {
    std::function<void(Component&, const MessageArg&)> call;
};

/// What an argument of a callable operation takes.
enum class ArgKind : std::uint8_t { number, wholeNumber, boolean, text };

/// An operation scripts call with arguments (`call Type.Operation 25 "text"`).
struct CallInfo {
    std::vector<ArgKind> parameters;
    /// Receives exactly one argument per parameter, each of its kind (float, int, bool, string).
    std::function<void(Component&, const std::vector<MessageArg>&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    /// True when the component is of this type or derives from it.
    std::function<bool(const Component&)> isInstance;
    /// Checks a component's values once scene data has filled it in; a non-empty answer refuses
    /// the scene (engine components reject degenerate shapes and masses this way).
    std::function<std::string(const Component&)> validate;
    std::uint32_t hooks = 0;
    /// Place of the type's behaviours in each pass of the frame (executionOrderOf).
    int executionOrder = 0;
    bool isBehaviour = false;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageInfo> messages;
    std::unordered_map<std::string, std::function<void(Component&)>> operations;
    /// Operations with arguments, for scripts.
    std::unordered_map<std::string, CallInfo> calls;

    const FieldInfo* field(std::string_view fieldName) const;
    const MessageInfo* message(std::string_view messageName) const;
    const std::function<void(Component&)>* operation(std::string_view operationName) const;
};

/// Every component type the game knows, by name and by C++ type. Filled at start-up, then only read.
class TypeRegistry {
public:
    TypeInfo& add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> mTypes;
    std::unordered_map<std::string, TypeInfo*> mByName;
    std::unordered_map<std::type_index, TypeInfo*> mByType;
};

} // namespace platform
