// A settled scene steps without touching the heap: pose pushes, write-backs and event delivery
// reuse what earlier steps made. Counts every operator new of the test program while it runs.

#include "AllocationCounter.hpp"
#include "SceneFixture.hpp"

namespace platform::scene_physics_test {
namespace {

// Counts contacts without allocating.
class Tally : public Behaviour {
public:
    int contacts = 0;
    void onTriggerEnter(Collider&) override { ++contacts; }
    void onTriggerStay(Collider&) override { ++contacts; }
    void onTriggerExit(Collider&) override { ++contacts; }
    void onCollisionEnter(const Collision&) override { ++contacts; }
};

using SceneAllocation = SceneFixture;

TEST_F(SceneAllocation, a_settled_scene_with_moving_and_overlapping_parts_steps_without_allocating) {
    floor();
    for (int i = 0; i < 4; ++i) {
        fallingBox({static_cast<float>(i) * 2.0f - 3.0f, 0.6f, 4.0f}).add<Tally>();
    }
    GameObject& zone = object("Zone", {0.0f, 1.0f, 0.0f});
    addBox(zone, Vec3{3.0f}, true);
    Tally& atZone = zone.add<Tally>();
    GameObject& lift = object("Lift", {0.0f, 1.0f, 0.0f});
    lift.add<Rigidbody>().setKinematic(true);
    GameObject& rider = object("Rider", {0.0f, 1.5f, 0.0f}, &lift);
    rider.add<SphereCollider>().setRadius(0.25f);
    steps(200);

    const int before = atZone.contacts;
    float y = 1.0f;
    const long allocationsBefore = ::platform::test::allocationCount();
    for (int i = 0; i < 50; ++i) {
        y += 0.001f; // the lift and its rider's collider move a little every step, inside the zone
        lift.transform().setPosition({0.0f, y, 0.0f});
        physics.fixedStep(world, kFixedDt);
    }
    EXPECT_EQ(::platform::test::allocationCount() - allocationsBefore, 0);
    EXPECT_EQ(atZone.contacts - before, 50) << "one stay per step was delivered";
}

} // namespace
} // namespace platform::scene_physics_test
