// Trigger and collision events as behaviours receive them, and the filters that silence them.

#include "SceneFixture.hpp"

namespace platform::scene_physics_test {
namespace {

using ::testing::ElementsAre;

class SceneTriggers : public SceneFixture {
protected:
    /// A static 2 m trigger cube at the origin.
    GameObject& zone() {
        GameObject& go = object("Zone", Vec3{0.0f});
        addBox(go, Vec3{2.0f}, true);
        return go;
    }
    /// A kinematic body at x = -3 whose 0.25 m sphere sits on `sensor` (the body's own object when
    /// null).
    GameObject& walker(const char* name = "Walker") {
        // The body starts without a collider. A test adds one with addSphere, on this object or on
        // a child, and until then the walker cannot set off the zone.
        GameObject& go = object(name, {-3.0f, 0.0f, 0.0f});
        go.add<Rigidbody>().setKinematic(true);
        return go;
    }
    static SphereCollider& addSphere(GameObject& go) {
        SphereCollider& sphere = go.add<SphereCollider>();
        sphere.setRadius(0.25f);
        return sphere;
    }
    /// Moves `go` 0.1 m along +x per step from x = -3 to x = 3.
    void walkThrough(GameObject& go) {
        // Each move gets its own step. Going the whole 6 m before a single step would carry the
        // sphere past the zone with no step that sees it inside.
        for (int i = 0; i < 60; ++i) {
            go.transform().translate({0.1f, 0.0f, 0.0f}, Space::world);
            steps(1);
        }
    }
};

TEST_F(SceneTriggers, enter_stay_and_exit_reach_the_behaviours_of_both_objects) {
    ContactLog& atZone = zone().add<ContactLog>();
    GameObject& w = walker();
    addSphere(w);
    ContactLog& atWalker = w.add<ContactLog>();

    walkThrough(w);
    for (ContactLog* log : {&atZone, &atWalker}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        // Inside from x = -1.25 to 1.25: about 25 steps.
        EXPECT_GE(log->stays, 20);
        EXPECT_LE(log->stays, 28);
        EXPECT_EQ(log->collisions, 0) << "a trigger has no contacts";
    }
    // Each log names the other party, so the same contact reads "Walker" at the zone and "Zone" at
    // the walker.
    EXPECT_EQ(atZone.events.front(), "enter Walker");
    EXPECT_EQ(atZone.events.back(), "exit Walker");
    EXPECT_EQ(atWalker.events.front(), "enter Zone");
    EXPECT_EQ(atWalker.events.back(), "exit Zone");
}

TEST_F(SceneTriggers, a_collider_on_a_child_also_reports_to_its_bodys_object) {
    ContactLog& atZone = zone().add<ContactLog>();
    GameObject& carrier = walker("Carrier");
    ContactLog& atCarrier = carrier.add<ContactLog>();
    // Starts at the carrier's place and is parented to it, so walkThrough on the carrier takes it
    // along. The sphere is here while the Rigidbody is on the parent, which makes two objects on
    // this side that must hear of the contact.
    GameObject& sensor = object("Sensor", {-3.0f, 0.0f, 0.0f}, &carrier);
    addSphere(sensor);
    ContactLog& atSensor = sensor.add<ContactLog>();

    walkThrough(carrier);
    for (ContactLog* log : {&atSensor, &atCarrier}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        EXPECT_GE(log->stays, 20);
        EXPECT_EQ(log->events.front(), "enter Zone");
    }
    EXPECT_EQ(atZone.enters, 1);
    EXPECT_EQ(atZone.events.front(), "enter Sensor") << "the other collider is the child's";
}

TEST_F(SceneTriggers, disabling_a_collider_inside_reports_the_exit_to_both_sides) {
    ContactLog& atZone = zone().add<ContactLog>();
    GameObject& w = walker();
    // Set inside the zone before the first step, so the enter comes from the overlap alone,
    // without any walking.
    w.transform().setPosition(Vec3{0.0f});
    SphereCollider& sphere = addSphere(w);
    ContactLog& atWalker = w.add<ContactLog>();
    steps(3);
    ASSERT_EQ(atZone.enters, 1);
    ASSERT_EQ(atZone.exits, 0);

    // The sphere stays where it is, so the exit can only come from the disabling. The further
    // steps would show a second exit if one were sent.
    sphere.setEnabled(false);
    steps(3);
    EXPECT_EQ(atZone.exits, 1);
    EXPECT_EQ(atWalker.exits, 1);
    EXPECT_EQ(atZone.events.back(), "exit Walker");

    sphere.setEnabled(true);
    steps(1);
    EXPECT_EQ(atZone.enters, 2) << "enabled again inside, it enters again";
}

TEST_F(SceneTriggers, a_handler_that_destroys_the_other_object_ends_the_deliveries_to_it) {
    GameObject& z = zone();
    ContactLog& atZone = z.add<ContactLog>();
    GameObject& w = walker();
    w.transform().setPosition(Vec3{0.0f});
    addSphere(w);
    ContactLog& atWalker = w.add<ContactLog>();
    // Whichever side hears first removes the other at once (and its log with it).
    int heard = 0;
    // Shared by both sides because the test does not fix which is told first. destroyNow removes
    // the other object in the middle of the delivery, so the dispatch must not go on to call the
    // log that went with it.
    auto removeOther = [this, &heard](Collider& other) {
        ++heard;
        world.destroyNow(other.gameObject());
    };
    atZone.onEnter = removeOther;
    atWalker.onEnter = removeOther;
    // Taken before the step, because afterwards one of z and w, and the log on it, no longer
    // exists and its reference must not be used. A handle can still be asked whether its object is
    // alive.
    const Handle<GameObject> zoneHandle(&z);
    const Handle<GameObject> walkerHandle(&w);

    steps(3);
    // Had the destroyed side been told as well, the count would be 2.
    EXPECT_EQ(heard, 1);
    EXPECT_NE(zoneHandle.alive(), walkerHandle.alive()) << "exactly one of the two is gone";
    // The ray runs along x through the origin, where both objects stood, so it finds whichever
    // survived. That may be the zone, so this form of the call has to count triggers too.
    EXPECT_EQ(physics.raycastAll({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f).size(), 1u)
        << "from the physics world too";
}

TEST_F(SceneTriggers, a_behaviour_that_is_disabled_hears_nothing) {
    ContactLog& atZone = zone().add<ContactLog>();
    // Only the component is disabled, not the zone's collider, so the walker's log still gets its
    // enter.
    atZone.setEnabled(false);
    GameObject& w = walker();
    addSphere(w);
    ContactLog& atWalker = w.add<ContactLog>();
    walkThrough(w);
    EXPECT_EQ(atZone.enters + atZone.stays + atZone.exits, 0);
    EXPECT_EQ(atWalker.enters, 1);
}

// ---- filters -----------------------------------------------------------------------------

// A box on layer 5 falls through a trigger and onto a floor, both on layer 3.
constexpr int kFloorLayer = 3;
constexpr int kBoxLayer = 5;

// One way of filtering and its expected outcome. `ignore` is given the colliders because pair
// filters need the live objects, which exist only once the test body has built them.
struct FilterCase {
    const char* name;
    std::function<void(PhysicsSystem&, Collider& box, Collider& floor, Collider& zone)> ignore;
    bool collides;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneFilters : public SceneFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SceneFilters, decide_whether_the_box_lands_and_the_trigger_fires) {
    GameObject& ground = floor(kFloorLayer);
    // The trigger spans y = 2 to 3, between the box's start at 5 and its resting height of 0.5, so
    // a falling box must pass right through it. That gives one enter and one exit.
    GameObject& zone = object("Zone", {0.0f, 2.5f, 0.0f});
    zone.setLayer(kFloorLayer);
    BoxCollider& zoneBox = addBox(zone, {2.0f, 1.0f, 2.0f}, true);
    ContactLog& atZone = zone.add<ContactLog>();
    GameObject& box = fallingBox({0.0f, 5.0f, 0.0f}, kBoxLayer);
    ContactLog& atBox = box.add<ContactLog>();
    // Applied before the first step, while the box is still above the zone and has touched
    // nothing.
    GetParam().ignore(physics, *box.get<BoxCollider>(), *ground.get<BoxCollider>(), zoneBox);

    steps(100);
    if (GetParam().collides) {
        EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "rests on the floor";
        EXPECT_EQ(atZone.enters, 1);
        EXPECT_EQ(atZone.exits, 1);
        // The landing is the only collision; passing through the trigger adds none.
        EXPECT_EQ(atBox.collisions, 1);
    } else {
        EXPECT_LT(box.transform().position().y, -5.0f) << "fell through the floor";
        // ElementsAre with no arguments matches an empty list, so not one event of any kind may
        // have been logged.
        EXPECT_THAT(atZone.events, ElementsAre());
        EXPECT_THAT(atBox.events, ElementsAre());
    }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    LayersAndPairs, SceneFilters,
    ::testing::Values(FilterCase{"nothing_ignored", [](PhysicsSystem&, Collider&, Collider&, Collider&) {}, true},
                      FilterCase{"ignored_layer_pair",
                                 [](PhysicsSystem& p, Collider&, Collider&, Collider&) {
                                     p.ignoreLayerCollision(kBoxLayer, kFloorLayer);
                                 },
                                 false},
                      FilterCase{"ignored_layer_pair_given_the_other_way_round",
                                 [](PhysicsSystem& p, Collider&, Collider&, Collider&) {
                                     // The same two layers swapped: the filter has to work
                                     // whichever is named first.
                                     p.ignoreLayerCollision(kFloorLayer, kBoxLayer);
                                 },
                                 false},
                      FilterCase{"ignored_collider_pairs",
                                 [](PhysicsSystem& p, Collider& box, Collider& ground, Collider& zone) {
                                     // Both pairs are needed. With the floor alone ignored the box
                                     // would fall through it but still set off the trigger.
                                     p.ignoreCollision(box, ground);
                                     p.ignoreCollision(zone, box);
                                 },
                                 false},
                      FilterCase{"collider_pairs_ignored_then_restored",
                                 [](PhysicsSystem& p, Collider& box, Collider& ground, Collider& zone) {
                                     p.ignoreCollision(box, ground);
                                     p.ignoreCollision(zone, box);
                                     // Passing false as the last argument lifts the filter, and
                                     // the box must then behave as if nothing had ever been
                                     // ignored.
                                     p.ignoreCollision(box, ground, false);
                                     p.ignoreCollision(zone, box, false);
                                 },
                                 true}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Neither the floor nor the box is given a layer, and no layer pair is ignored, so the pair filter
// alone has to let the box through.
TEST_F(SceneTriggers, an_ignored_pair_lasts_through_disabling_and_enabling_either_collider) {
    GameObject& ground = floor();
    GameObject& box = fallingBox({0.0f, 3.0f, 0.0f});
    BoxCollider& boxCollider = *box.get<BoxCollider>();
    BoxCollider& floorCollider = *ground.get<BoxCollider>();
    physics.ignoreCollision(boxCollider, floorCollider);
    // Each side is switched off and on in turn, since losing the filter on either would bring the
    // contact back.
    boxCollider.setEnabled(false);
    boxCollider.setEnabled(true);
    floorCollider.setEnabled(false);
    floorCollider.setEnabled(true);
    // Checks what the system reports; the fall below checks that the simulation acts on it.
    EXPECT_TRUE(physics.isCollisionIgnored(boxCollider, floorCollider));
    steps(100);
    EXPECT_LT(box.transform().position().y, -5.0f);
}

} // namespace
} // namespace platform::scene_physics_test
