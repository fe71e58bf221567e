#pragma once
// The scene's pool of reusable objects, in numbered slots (slot 0 means "no object"). Each slot
// names a template and how many copies to keep; the copies are made when the pool wakes, as
// inactive children of the pool's object, so that spawning allocates nothing. spawn() hands out
// a copy that is not in use, activated at the given pose under the pool's object; when every
// copy is out, the one handed out longest ago is taken back and reused. recycle() deactivates an
// object and puts it back under the pool's object.
//
// Other components find the scene's pool once (ObjectPool::find) and keep a handle to it.

#include "platform/core/Math.hpp"
#include "platform/data/FieldTraits.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// One slot of the pool in scene data: {"slot": 21, "template": "@ball", "count": 1}.
struct PoolSlot {
    int slot = 0;
    platform::TemplateRef prefab;
    int count = 1;
};

} // namespace kit

namespace platform {

template <typename T>
class TypeBuilder;

template <>
struct FieldTraits<kit::PoolSlot> {
    static std::string expected() {
        return "a pool slot {\"slot\": number, \"template\": \"@name\", \"count\": number}";
    }
    static void read(kit::PoolSlot& v, const nlohmann::json& j, LoadContext& ctx);
    static void copy(kit::PoolSlot& dst, const kit::PoolSlot& src, const RemapTable& remap);
    static std::string text(const kit::PoolSlot& v);
};

} // namespace platform

namespace kit {

class ObjectPool : public platform::Behaviour {
public:
    static constexpr int kMaxCount = 1024;

    std::vector<PoolSlot> slots;

    /// Makes the copies of every slot.
    void awake() override;

    /// A copy from `slot`, active at the pose under the pool's object; null for slot 0, a slot
    /// the pool does not have, or one without a template.
    platform::GameObject* spawn(int slot, platform::Vec3 position, platform::Quat rotation);
    /// Deactivates `object` and puts it back under the pool's object. An object that is not one
    /// of the slot's copies is only deactivated (with a warning).
    void recycle(platform::GameObject& object, int slot);
    /// The slot `object` is a copy of, or 0 when it is not one of the pool's.
    int slotOf(const platform::GameObject& object) const;
    /// Makes any copies still missing (after new slots were set in code).
    void warmUp();
    /// Copies of `slot` that exist now (in use or not).
    int size(int slot) const;

    /// The scene's pool, or null. A search: call it once and keep the result.
    static ObjectPool* find(const platform::World& world);

    std::string validate() const;
    static void reflect(platform::TypeBuilder<ObjectPool>& t);

private:
    struct Copy {
        platform::Handle<platform::GameObject> object;
        std::uint64_t spawnedAt = 0;
    };
    struct Bin {
        int slot = 0;
        std::vector<Copy> copies;
    };

    Bin* bin(int slot);
    const Bin* bin(int slot) const;
    const PoolSlot* slotData(int slot) const;
    platform::GameObject* makeCopy(const PoolSlot& data);

    std::vector<Bin> mBins;
    std::uint64_t mSpawns = 0;
};

} // namespace kit
