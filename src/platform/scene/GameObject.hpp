#pragma once

#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A named thing in the world with a transform and an ordered list of components.
class GameObject final : public Object {
public:
    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    const std::string& tag() const { return mTag; }
    void setTag(std::string tag) { mTag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return mTag == tag; }
    /// 0..31.
    int layer() const { return mLayer; }
    void setLayer(int layer);

    bool activeSelf() const { return mActiveSelf; }
    /// This object and all its ancestors are active.
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    /// Deactivating runs onDisable and drops the routines of every behaviour below; activating
    /// runs awake the first time, then onEnable and (later) any pending start.
    void setActive(bool active);

    Transform& transform() const { return *mTransform; }

    /// First component of type T in component order, or null.
    template <typename T>
    T* get() const;
    template <typename T>
    std::vector<T*> getAll() const;
    /// This object first, then its descendants depth-first in pre-order.
    template <typename T>
    T* getInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    /// This object first, then each ancestor.
    template <typename T>
    T* getInParent() const;
    /// Adds a component with its defaults; on an active object awake and onEnable run at once.
    template <typename T>
    T& add();

    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }
    /// Kept across scene loads (set through World::keepAcrossLoads).
    bool keptAcrossLoads() const { return mKept; }
    /// Part of a template's prototype: never active, never found, only copied.
    bool isPrototype() const { return mPrototype; }

private:
    friend class World;
    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mAwoken = false;
    bool mKept = false;
    bool mPrototype = false;
    Transform* mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <typename T>
T* GameObject::get() const {
    for (const auto& c : mComponents) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getAll() const {
    std::vector<T*> out;
    for (const auto& c : mComponents) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <typename T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !mActiveInHierarchy) {
        return;
    }
    for (const auto& c : mComponents) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const Transform* child : mTransform->children()) {
        child->gameObject().collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <typename T>
T* GameObject::getInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::getInParent() const {
    for (const Transform* t = mTransform; t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject().get<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace platform
