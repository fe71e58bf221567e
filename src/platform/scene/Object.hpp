#pragma once

#include "platform/scene/Handle.hpp"

#include <cstdint>

namespace platform {

/// What game objects and components share: a slot in their world's handle table.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *mWorld; }
    /// False from the moment it is destroyed (a deferred destroy: from the end of the frame).
    bool isDestroyed() const { return mDestroyed; }

private:
    friend class World;
    template <typename T>
    friend class Handle;

    World* mWorld = nullptr;
    std::uint32_t mWorldSerial = 0;
    std::uint32_t mSlot = 0;
    std::uint32_t mGeneration = 0;
    bool mDestroyed = false;
};

template <typename T>
Handle<T>::Handle(T* target) {
    if (target != nullptr) {
        const Object& o = *target;
        mWorld = o.mWorldSerial;
        mIndex = o.mSlot;
        mGeneration = o.mGeneration;
    }
}

} // namespace platform
