// The order of behaviours within each pass of the frame: by their type's execution order, and in
// the order they joined among equals.

#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::GameObject;
using ::testing::ElementsAre;

using Log = std::vector<std::string>;

/// Notes "label.pass" for every pass it takes part in.
class Probe : public platform::Behaviour {
public:
    // Borrowed from the fixture and null until set, so it must be set before the first pass: note
    // uses it unchecked.
    Log* log = nullptr;
    std::string label;

    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onApplicationPause(bool /*paused*/) override { note("pause"); }

private:
    void note(const char* pass) { log->push_back(label + "." + pass); }
};

// Carries its order in the type, so a test can pick one by template argument.
template <int Order>
class OrderedProbe : public Probe {
public:
    static constexpr int kExecutionOrder = Order;
};

using Early = OrderedProbe<-5>;
using Late = OrderedProbe<7>;
/// Inherits Late's order.
class LaterStill : public Late {};

// Probe declares no kExecutionOrder, so this pins the default of 0; the last of the three checks
// that a derived class takes its base's value.
static_assert(platform::executionOrderOf<Probe>() == 0);
static_assert(platform::executionOrderOf<Early>() == -5);
static_assert(platform::executionOrderOf<LaterStill>() == 7);

class ExecutionOrder : public ::testing::Test {
protected:
    // The fixed step equals the step the tests take, so each world.step runs fixedUpdate once and
    // the exact lists hold.
    static constexpr float kDt = 0.02F;
    ExecutionOrder() { world.clock().setFixedDeltaTime(kDt); }

    template <typename T>
    T& probe(GameObject& object, std::string label) {
        // The log and label are set after add returns, so a hook that ran inside add could not
        // write to the log. The object owns the probe; the reference is for the test's use.
        T& p = object.add<T>();
        p.log = &log;
        p.label = std::move(label);
        return p;
    }
    /// The entries of one pass, in the order they ran.
    std::vector<std::string> pass(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            if (entry.ends_with("." + name)) {
                // Cuts the dot and the pass name off: "plain1.update" has 13 characters, less 6
                // and 1 leaves the 6 of "plain1".
                out.push_back(entry.substr(0, entry.size() - name.size() - 1));
            }
        }
        return out;
    }

    // Declared before the log and so destroyed after it. Probe overrides no teardown hook; one
    // that wrote to the log while the world went down would find it gone.
    platform::World world;
    Log log;
};

TEST_F(ExecutionOrder, everyPassRunsLowerOrdersFirstAndEqualOrdersAsTheyJoined) {
    GameObject& a = world.createObject("A");
    // They join as late (7), plain1 (0), laterStill (7), early (-5), plain2 (0). Sorting by order
    // and keeping ties as they joined gives the list expected below.
    probe<Late>(a, "late");
    probe<Probe>(a, "plain1");
    GameObject& b = world.createObject("B");
    probe<LaterStill>(b, "laterStill");
    probe<Early>(b, "early");
    probe<Probe>(world.createObject("C"), "plain2");
    world.step(kDt);
    // Pausing is not part of a step and has to be sent by hand.
    world.dispatchApplicationPause(true);

    for (const char* name : {"start", "fixedUpdate", "update", "lateUpdate", "onGUI", "pause"}) {
        EXPECT_THAT(pass(name), ElementsAre("early", "plain1", "plain2", "late", "laterStill")) << name;
    }
}

TEST_F(ExecutionOrder, aBehaviourThatJoinsDuringAPassRunsInItsPlaceFromTheNextPass) {
    GameObject& a = world.createObject("A");
    probe<Probe>(a, "plain");
    world.step(kDt);
    // Drops the first step's entries, so the lists below describe the second step alone.
    log.clear();

    // Joins after "plain" has been scheduled, with a lower order: it runs first from its next pass on.
    probe<Early>(world.createObject("B"), "early");
    world.step(kDt);
    EXPECT_THAT(pass("update"), ElementsAre("early", "plain"));
    EXPECT_THAT(pass("lateUpdate"), ElementsAre("early", "plain"));
}

/// Creates an early probe from inside its own update, once.
class Spawner : public Probe {
public:
    // Without this each update would add one more probe.
    bool spawned = false;
    void update() override {
        // Notes its own pass before creating anything, so the spawner's entry is in the log
        // whatever the creation does.
        Probe::update();
        if (!spawned) {
            spawned = true;
            auto& early = world().createObject("Spawned").add<Early>();
            // Shares the spawner's log; it must be set here, before the new probe's first pass.
            early.log = log;
            early.label = "spawned";
        }
    }
};

TEST_F(ExecutionOrder, aBehaviourCreatedInsideAWalkWaitsForTheNextWalkOfThatPass) {
    probe<Spawner>(world.createObject("A"), "spawner");
    probe<Probe>(world.createObject("B"), "plain");
    world.step(kDt);
    EXPECT_THAT(pass("update"), ElementsAre("spawner", "plain")) << "not in the walk it joined during";
    EXPECT_THAT(pass("lateUpdate"), ElementsAre("spawner", "plain")) << "it starts with the next frame";
    log.clear();
    world.step(kDt);
    // From now on its order of -5 puts it ahead of the spawner that made it.
    EXPECT_THAT(pass("update"), ElementsAre("spawned", "spawner", "plain"));
}

TEST_F(ExecutionOrder, destroyedBehavioursLeaveTheOthersInOrder) {
    probe<Late>(world.createObject("L"), "late");
    GameObject& gone = world.createObject("Gone");
    probe<Probe>(gone, "gone");
    probe<Early>(world.createObject("E"), "early");
    world.step(kDt);
    world.destroy(gone);
    // A whole step passes between the destruction and the next joining, so the new probe is placed
    // in a list that has already lost one.
    world.step(kDt);
    log.clear();
    probe<Probe>(world.createObject("P"), "plain");
    world.step(kDt);
    // "plain" joined last but has order 0, so it goes between -5 and 7; "gone" must not appear.
    EXPECT_THAT(pass("update"), ElementsAre("early", "plain", "late"));
}

} // namespace
