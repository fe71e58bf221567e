/*
 * Keeps ready-made copies of templates in one bin per slot and hands them out again instead of
 * creating new objects. warmUp() fills the bins, spawn() picks a copy and poses it, and recycle()
 * switches it off. Whether a copy is free is read from its own active flag, so an object that
 * deactivates itself is available again without a recycle() call. Bins are only added to here, and
 * a copy destroyed elsewhere is replaced when spawn() comes across it.
 */
#include "kit/ObjectPool.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

// Reads one slot entry key by key and stops at the first failure, so a later problem does not add
// to it. An omitted template or count leaves the value already in `v`; only the slot number is
// required.
void FieldTraits<kit::PoolSlot>::read(kit::PoolSlot& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected " + expected() + ", got " + describeJson(j));
        return;
    }
    for (const auto& [key, value] : j.items()) {
        // Puts the key on the context's path while its value is read, so a failure is reported at
        // that key.
        PointerScope scope(ctx, key);
        if (key == "slot") {
            FieldTraits<int>::read(v.slot, value, ctx);
        } else if (key == "template") {
            FieldTraits<TemplateRef>::read(v.prefab, value, ctx);
        } else if (key == "count") {
            FieldTraits<int>::read(v.count, value, ctx);
        } else {
            ctx.fail("unknown key \"" + key + "\" (expected slot, template or count)");
        }
        if (ctx.failed()) {
            return;
        }
    }
    if (!j.contains("slot")) {
        ctx.fail("a pool slot needs its \"slot\" number");
    }
}

void FieldTraits<kit::PoolSlot>::copy(kit::PoolSlot& dst, const kit::PoolSlot& src, const RemapTable& remap) {
    dst.slot = src.slot;
    dst.count = src.count;
    // The template is a reference, so it goes through its own traits with the remap table; the two
    // numbers need no remapping.
    FieldTraits<TemplateRef>::copy(dst.prefab, src.prefab, remap);
}

std::string FieldTraits<kit::PoolSlot>::text(const kit::PoolSlot& v) {
    return fmt::format("{{slot {} {} x{}}}", v.slot, FieldTraits<TemplateRef>::text(v.prefab), v.count);
}

} // namespace platform

namespace kit {

void ObjectPool::awake() {
    warmUp();
}

const PoolSlot* ObjectPool::slotData(int slot) const {
    for (const PoolSlot& s : slots) {
        if (s.slot == slot) {
            return &s;
        }
    }
    return nullptr;
}

ObjectPool::Bin* ObjectPool::bin(int slot) {
    for (Bin& b : mBins) {
        if (b.slot == slot) {
            return &b;
        }
    }
    return nullptr;
}

const ObjectPool::Bin* ObjectPool::bin(int slot) const {
    for (const Bin& b : mBins) {
        if (b.slot == slot) {
            return &b;
        }
    }
    return nullptr;
}

platform::GameObject* ObjectPool::makeCopy(const PoolSlot& data) {
    const platform::GameObject* proto = data.prefab.get();
    if (proto == nullptr) {
        return nullptr;
    }
    // Dormant, then switched off before it ever wakes: a pooled copy runs no hook until it is
    // first spawned.
    platform::GameObject& copy = world().instantiateDormant(*proto, &transform());
    copy.setActive(false);
    world().wake(copy);
    return &copy;
}

// Tops every bin up to its count and can be repeated: with a count of 3 and one copy present it
// makes two more. A lowered count removes nothing.
void ObjectPool::warmUp() {
    for (const PoolSlot& data : slots) {
        if (data.slot == 0) {
            continue;
        }
        Bin* b = bin(data.slot);
        if (b == nullptr) {
            mBins.push_back(Bin{data.slot, {}});
            // This pointer holds only until the next bin is added, since push_back may move the
            // bins; it is looked up afresh for each slot.
            b = &mBins.back();
        }
        const int want = std::clamp(data.count, 0, kMaxCount);
        b->copies.reserve(static_cast<std::size_t>(want));
        while (static_cast<int>(b->copies.size()) < want) {
            platform::GameObject* made = makeCopy(data);
            if (made == nullptr) {
                // A missing template would never bring the bin up to `want`, so the loop has to
                // end here.
                break;
            }
            b->copies.push_back(Copy{platform::Handle<platform::GameObject>(made), 0});
        }
    }
}

// Takes the first inactive copy, or failing that the active one with the lowest spawn number. With
// copies numbered 4, 2 and 7 all out, the one numbered 2 is reused. A caller still holding that
// object then holds the new spawn.
platform::GameObject* ObjectPool::spawn(int slot, platform::Vec3 position, platform::Quat rotation) {
    if (slot == 0) {
        return nullptr;
    }
    const PoolSlot* data = slotData(slot);
    Bin* b = bin(slot);
    if (data == nullptr || data->prefab.get() == nullptr) {
        return nullptr;
    }
    // Covers slots added or counts raised since the last warm-up. The bin is fetched again
    // afterwards because warmUp() may have moved mBins.
    if (b == nullptr || static_cast<int>(b->copies.size()) < std::clamp(data->count, 0, kMaxCount)) {
        warmUp();
        b = bin(slot);
    }
    if (b == nullptr || b->copies.empty()) {
        return nullptr;
    }
    Copy* chosen = nullptr;
    Copy* oldest = nullptr;
    for (Copy& c : b->copies) {
        platform::GameObject* o = c.object.get();
        if (o == nullptr) {
            // Destroyed by someone else: make a new copy in its place.
            o = makeCopy(*data);
            if (o == nullptr) {
                continue;
            }
            c.object = platform::Handle<platform::GameObject>(o);
        }
        // A replacement made just above is inactive, so it is chosen at once.
        if (!o->activeSelf()) {
            chosen = &c;
            break;
        }
        if (oldest == nullptr || c.spawnedAt < oldest->spawnedAt) {
            oldest = &c;
        }
    }
    if (chosen == nullptr) {
        chosen = oldest;
        if (chosen == nullptr) {
            return nullptr;
        }
        // Every copy is out: take back the one handed out longest ago, so it starts over.
        chosen->object->setActive(false);
    }
    platform::GameObject& o = *chosen->object;
    platform::Transform& t = o.transform();
    // The last user may have moved the copy under another parent or scaled it. Parent, scale and
    // pose are all restored while it is still inactive, so hooks run by setActive(true) find it in
    // place.
    if (t.parent() != &transform()) {
        t.setParent(&transform(), false);
    }
    t.setLocalScale(data->prefab.get()->transform().localScale());
    t.setPositionAndRotation(position, rotation);
    // A running count rather than a time, so two spawns in the same frame still have an order.
    chosen->spawnedAt = ++mSpawns;
    o.setActive(true);
    return &o;
}

// `slot` must be the one the object came from: a copy of slot 3 returned as slot 4 gets the
// warning and keeps its parent. slotOf() gives the right number.
void ObjectPool::recycle(platform::GameObject& object, int slot) {
    object.setActive(false);
    const Bin* b = bin(slot);
    const bool ours = b != nullptr && std::any_of(b->copies.begin(), b->copies.end(),
                                                  [&object](const Copy& c) { return c.object.get() == &object; });
    if (!ours) {
        platform::log::warning("ObjectPool \"{}\": \"{}\" is not a copy of slot {}; it is only switched off",
                               gameObject().name(), object.name(), slot);
        return;
    }
    if (object.transform().parent() != &transform()) {
        object.transform().setParent(&transform(), true);
    }
}

// Searches every copy in every bin. 0 is free to mean \"not ours\" because warmUp() makes no bin
// for slot 0.
int ObjectPool::slotOf(const platform::GameObject& object) const {
    for (const Bin& b : mBins) {
        for (const Copy& c : b.copies) {
            if (c.object.get() == &object) {
                return b.slot;
            }
        }
    }
    return 0;
}

int ObjectPool::size(int slot) const {
    const Bin* b = bin(slot);
    return b == nullptr ? 0 : static_cast<int>(b->copies.size());
}

ObjectPool* ObjectPool::find(const platform::World& world) {
    return world.findObjectOfType<ObjectPool>();
}

std::string ObjectPool::validate() const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const PoolSlot& s = slots[i];
        if (s.slot < 1) {
            return fmt::format("slots/{}: slot numbers start at 1 (0 means no object), got {}", i, s.slot);
        }
        if (s.count < 0 || s.count > kMaxCount) {
            return fmt::format("slots/{}: count must be from 0 to {}, got {}", i, kMaxCount, s.count);
        }
        // Compares with earlier entries only, so the later of two equal slots is reported. A
        // second entry would be hidden anyway, as slotData() returns the first match.
        for (std::size_t k = 0; k < i; ++k) {
            if (slots[k].slot == s.slot) {
                return fmt::format("slots/{}: slot {} is listed twice", i, s.slot);
            }
        }
    }
    return {};
}

void ObjectPool::reflect(platform::TypeBuilder<ObjectPool>& t) {
    t.field("slots", &ObjectPool::slots);
}

} // namespace kit
