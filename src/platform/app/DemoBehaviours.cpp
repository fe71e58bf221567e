/*
 * Two counters keep their totals in the world's store under a key. One counts in a coroutine that
 * waits between steps, the other each time its operation is called. The reflect functions publish
 * fields and operations by name, and registration adds both types to a registry.
 */
#include "platform/app/DemoBehaviours.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/ui/TextAccess.hpp"
#include <fmt/format.h>

#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

namespace platform {

void DemoCounter::start() {
    log::info("DemoCounter on {} counts every {} s into \"{}\"", gameObject().name(), interval, key);
    startRoutine("count", countSteps());
}

void DemoCounter::Reset() {
    count = 0;
    world().store().setInt(key, count);
    // Drops the wait already in progress, so the new routine begins with a full interval.
    stopRoutine("count");
    startRoutine("count", countSteps());
    log::info("DemoCounter on {} reset", gameObject().name());
}

Routine DemoCounter::countSteps() {
    for (;;) {
        // The interval is read on every pass, so a changed value applies from the next wait on.
        co_await seconds(interval);
        ++count;
        lastRoll = world().random().rangeInclusive(1, 6);
        world().store().setInt(key, count);
    }
}

// The running routine keeps its wait: after SetCount(5, "A") the next step comes when it was
// already due and stores 6 under "A". The old key keeps its last number.
void DemoCounter::SetCount(int value, const std::string& intoKey) {
    count = value;
    key = intoKey;
    world().store().setInt(key, count);
}

void DemoCounter::reflect(TypeBuilder<DemoCounter>& t) {
    t.field("interval", &DemoCounter::interval)
        .field("key", &DemoCounter::key)
        .field("count", &DemoCounter::count)
        .field("lastRoll", &DemoCounter::lastRoll);
    t.operation("Reset", &DemoCounter::Reset).operation("SetCount", &DemoCounter::SetCount);
}

void DemoClickCounter::Click() {
    // The object holds no count of its own, so clicking carries on from whatever the store has
    // under the key.
    const std::int32_t clicks = addSaturating(world().store().getInt(key), 1);
    world().store().setInt(key, clicks);
    if (GameObject* l = label.get()) {
        setText(*l, fmt::format("Clicks: {}", clicks));
    }
}

void DemoClickCounter::reflect(TypeBuilder<DemoClickCounter>& t) {
    t.field("key", &DemoClickCounter::key).field("label", &DemoClickCounter::label);
    t.operation("Click", &DemoClickCounter::Click);
}

void registerDemoBehaviours(TypeRegistry& registry) {
    registerType<DemoClickCounter>(registry, "DemoClickCounter");
    registerType<DemoCounter>(registry, "DemoCounter");
}

} // namespace platform
