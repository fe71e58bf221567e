#pragma once
// Checkable handles to objects and components that may be destroyed. A handle holds the slot and
// generation of its target; once the target is destroyed every handle to it reads "gone".

#include <cstdint>
#include <type_traits>

namespace platform {

class World;
class Object;

/// Slot-map lookup shared by every handle; defined in World.cpp. Worlds are numbered for the
/// life of the process, so a handle that outlives its world (a static kept handle in a test)
/// reads "gone" instead of touching freed memory.
Object* resolveHandle(std::uint32_t world, std::uint32_t index, std::uint32_t generation);

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// A handle to a live object (or none for null).
    Handle(T* target);
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other)
        : mWorld(other.worldSerial()), mIndex(other.index()), mGeneration(other.generation()) {}

    /// The target, or null once it is destroyed.
    T* get() const { return static_cast<T*>(resolveHandle(mWorld, mIndex, mGeneration)); }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    /// The target as U when it is one (dynamic check), else an empty handle.
    template <typename U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

    /// Same target (a destroyed target still compares equal to other handles to it).
    template <typename U>
    bool operator==(const Handle<U>& o) const {
        return mWorld == o.worldSerial() && mIndex == o.index() && mGeneration == o.generation();
    }
    bool operator==(std::nullptr_t) const { return !alive(); }

    std::uint32_t worldSerial() const { return mWorld; }
    std::uint32_t index() const { return mIndex; }
    std::uint32_t generation() const { return mGeneration; }

private:
    std::uint32_t mWorld = 0;
    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;
};

} // namespace platform
