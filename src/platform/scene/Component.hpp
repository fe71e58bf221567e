#pragma once

#include "platform/scene/Object.hpp"

#include <string_view>

namespace platform {

class GameObject;
class Transform;
struct TypeInfo;

/// Anything attached to a game object. Components are created by their world (add<T>,
/// instantiate, scene loading), never by hand, and live exactly as long as their object.
class Component : public Object {
public:
    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;
    /// The registered type (name, fields, messages, operations).
    const TypeInfo& type() const { return *mType; }
    std::string_view typeName() const;

private:
    friend class World;
    GameObject* mGameObject = nullptr;
    const TypeInfo* mType = nullptr;
};

} // namespace platform
