#pragma once
// A small behaviour for the demo scene (content/scenes/Demo.json) and the end-to-end tests: it
// exercises routines, the store, the world's randomness, reflected fields and an operation.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace platform {

class TypeRegistry;

/// Counts `interval`-second steps of scaled time from its start and stores the count under
/// `key` after each step. Each step also rolls a die (1 to 6) into `lastRoll` with the world's
/// random generator, so a run shows its seed.
class DemoCounter : public Behaviour {
public:
    float interval = 1.0f;
    std::string key = "DemoCount";
    int count = 0;
    int lastRoll = 0;

    void start() override;
    /// Back to 0 (also in the store); the next step comes a whole interval later.
    void Reset(); // NOLINT(readability-identifier-naming): the name the demo scene's button calls
    /// Counts on from `value`, stored under `intoKey` from now on (a script's `call` with arguments).
    void SetCount(int value, const std::string& intoKey); // NOLINT(readability-identifier-naming): as Reset

    static void reflect(TypeBuilder<DemoCounter>& t);

private:
    Routine countSteps();
};

/// Counts the clicks of a button into a key and shows the count on a label.
class DemoClickCounter : public Behaviour {
public:
    std::string key = "UiDemoClicks";
    Handle<GameObject> label;

    void Click(); // NOLINT(readability-identifier-naming): the name the UI demo's button calls

    static void reflect(TypeBuilder<DemoClickCounter>& t);
};

void registerDemoBehaviours(TypeRegistry& registry);

} // namespace platform
