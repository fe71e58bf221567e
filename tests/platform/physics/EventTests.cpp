/*
 * Checks which trigger and collision events a step reports, in what order and with what contents.
 * The world holds the events of its latest step, so a test that needs totals has to read them
 * after each step, which the fixture does by adding them to running counts. Tests about order or
 * contents step once and read the list directly. The tests rely on the step that reports an enter
 * also reporting a stay for the same pair.
 */
#include "PhysicsTestSupport.hpp"

#include <algorithm>
#include <tuple>

namespace platform::physics::test {
namespace {

using ::testing::FloatNear;
using ::testing::Gt;
using ::testing::IsEmpty;

// Totals per phase over the steps counted so far; a test that wants to leave out its warm-up
// resets them by assigning {}.
struct Counts {
    int enter = 0;
    int stay = 0;
    int exit = 0;
};

struct Events : PhysicsFixture {
    Counts triggers;
    Counts collisions;

    // A template because trigger and collision events are different types; it needs no more of
    // them than a phase member.
    template <typename Event>
    static void count(const std::vector<Event>& events, Counts& counts) {
        for (const Event& e : events) {
            switch (e.phase) {
            case ContactPhase::enter:
                ++counts.enter;
                break;
            case ContactPhase::stay:
                ++counts.stay;
                break;
            case ContactPhase::exit:
                ++counts.exit;
                break;
            }
        }
    }
    void stepAndCount(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The counts must be taken inside the loop, because the next step replaces the lists.
            world->step(kDt);
            Events::count(world->events().triggers, triggers);
            Events::count(world->events().collisions, collisions);
        }
    }
    // A kinematic 1 m box moved to `position`, as a scene moves one.
    std::pair<BodyId, ColliderId> mover(Vec3 position) {
        const BodyId b = body(position, 1.0f, true);
        return {b, attach(b, BoxShape{{}, Vec3{1.0f}})};
    }
};

TEST_F(Events, a_body_passing_through_a_trigger_enters_once_stays_every_step_and_exits_once) {
    const ColliderId trigger = staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const auto [b, box] = mover({0, 0, -5});
    // At z = -5 the box is well clear of the trigger, which reaches to z = -1, so this step adds
    // nothing.
    stepAndCount();

    world->setBodyPose(b, at({0, 0, 0}));
    stepAndCount(4);
    world->setBodyPose(b, at({0, 0, 5}));
    stepAndCount(3);

    EXPECT_EQ(triggers.enter, 1);
    // The four steps inside each give a stay, including the one that gives the enter. The exit
    // comes in the first of the three steps outside, and that step adds no stay.
    EXPECT_EQ(triggers.stay, 4);
    EXPECT_EQ(triggers.exit, 1);
    EXPECT_EQ(collisions.enter, 0);
    (void)trigger;
}

TEST_F(Events, a_pairs_enter_comes_before_its_stay_within_the_step) {
    const ColliderId trigger = staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const auto [b, box] = mover({0, 0, 0});

    world->step(kDt);

    const auto& events = world->events().triggers;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, ContactPhase::enter);
    EXPECT_EQ(events[1].phase, ContactPhase::stay);
    EXPECT_EQ(events[0].a, trigger);
    EXPECT_EQ(events[0].b, box);
}

TEST_F(Events, disabling_a_collider_inside_a_trigger_reports_its_exit_on_the_next_step) {
    staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const auto [b, box] = mover({0, 0, 0});
    stepAndCount(3);

    // The three steps before this gave one enter and three stays; the first step after it gives
    // the exit and the other two give nothing.
    world->setEnabled(box, false);
    stepAndCount(3);

    EXPECT_EQ(triggers.enter, 1);
    EXPECT_EQ(triggers.stay, 3);
    EXPECT_EQ(triggers.exit, 1);
}

TEST_F(Events, disabling_the_trigger_itself_reports_the_exit_and_enabling_it_enters_again) {
    const ColliderId trigger = staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    mover({0, 0, 0});
    stepAndCount(2);

    world->setEnabled(trigger, false);
    stepAndCount(2);
    world->setEnabled(trigger, true);
    stepAndCount(2);

    // Each enabled stretch of two steps gives one enter and two stays, and the disabled stretch
    // between them gives the single exit.
    EXPECT_EQ(triggers.enter, 2);
    EXPECT_EQ(triggers.stay, 4);
    EXPECT_EQ(triggers.exit, 1);
}

TEST_F(Events, destroying_a_collider_inside_a_trigger_reports_its_exit_with_its_user_data) {
    staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const BodyId b = body({0, 0, 0}, 1.0f, true);
    ColliderDesc desc;
    desc.shape = SphereShape{{}, 0.5f};
    desc.body = b;
    desc.userData = 77;
    const ColliderId ball = addCollider(desc);
    world->step(kDt);

    // The id is invalid from here on, yet the exit reported by the next step must still carry that
    // id and its user data, so a listener can tell what left.
    world->destroyCollider(ball);
    world->step(kDt);

    const auto& events = world->events().triggers;
    // One event means the exit comes without a stay beside it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::exit);
    EXPECT_EQ(events[0].b, ball);
    EXPECT_EQ(events[0].userDataB, 77u);
    EXPECT_FALSE(world->isValid(ball));
}

TEST_F(Events, a_trigger_and_a_static_collider_without_bodies_report_nothing) {
    staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    staticBox({0, 0, 0}, Vec3{1.0f});
    // Two triggers and a solid overlap here, but none of them has a body, and pairs without a body
    // are not reported.
    staticSphere({0.5f, 0, 0}, 0.5f, 0, true);

    stepAndCount(5);

    EXPECT_EQ(triggers.enter + triggers.stay + triggers.exit, 0);
}

TEST_F(Events, a_trigger_on_a_kinematic_body_reports_static_colliders_it_overlaps) {
    const ColliderId wall = staticBox({0, 0, 0}, Vec3{1.0f});
    const BodyId b = body({0, 0, 0}, 1.0f, true);
    const ColliderId sensor = attach(b, SphereShape{{}, 1.0f}, 0, true);

    world->step(kDt);

    const auto& events = world->events().triggers;
    ASSERT_EQ(events.size(), 2u);
    // The wall comes first although the sensor is the trigger, so a listener can't assume that
    // side a is the trigger.
    EXPECT_EQ(events[0].a, wall);
    EXPECT_EQ(events[0].b, sensor);
}

TEST_F(Events, a_falling_box_reports_one_collision_enter_with_point_normal_and_impact_velocity) {
    const ColliderId ground = floor();
    const auto [b, box] = dynamicBox({0, 2, 0});

    std::vector<CollisionEvent> enters;
    // The box needs about 0.55 s, or 28 steps, to land; the rest of the 2 s would reveal a second
    // enter if contact were lost and regained.
    for (int i = 0; i < 100; ++i) {
        world->step(kDt);
        for (const CollisionEvent& e : world->events().collisions) {
            if (e.phase == ContactPhase::enter) {
                enters.push_back(e);
            }
        }
    }

    ASSERT_EQ(enters.size(), 1u);
    const CollisionEvent& e = enters[0];
    EXPECT_EQ(e.a, ground);
    EXPECT_EQ(e.b, box);
    EXPECT_THAT(e.point.y, FloatNear(0.0f, 0.05f));
    // From b (the box) towards a (the floor).
    EXPECT_THAT(e.normal, Vec3Near(Vec3(0, -1, 0), 1e-3f));
    // The floor's surface relative to the box, just before the box lands after falling 1.5 m.
    EXPECT_THAT(e.relativeVelocity.y, FloatNear(std::sqrt(2.0f * 9.81f * 1.5f), 0.3f));
}

TEST_F(Events, a_box_leaving_the_floor_reports_a_collision_exit) {
    floor();
    const auto [b, box] = dynamicBox({0, 0.5f, 0});
    stepAndCount(10);

    // From 5 m the box can't fall back to the floor within two steps, so no second enter follows.
    world->setBodyPose(b, at({0, 5, 0}));
    stepAndCount(2);

    EXPECT_EQ(collisions.enter, 1);
    EXPECT_EQ(collisions.exit, 1);
    EXPECT_THAT(collisions.stay, Gt(5));
}

TEST_F(Events, kinematic_and_static_solids_do_not_report_collisions) {
    staticBox({0, 0, 0}, Vec3{2.0f});
    mover({0, 0, 0});
    // Overlaps the first mover as well as the static box, so both kinematic against static and
    // kinematic against kinematic are covered.
    mover({0, 0.5f, 0});

    stepAndCount(3);

    EXPECT_EQ(collisions.enter + collisions.stay + triggers.enter, 0);
}

TEST_F(Events, events_are_ordered_by_pair) {
    const ColliderId t1 = staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const ColliderId t2 = staticBox({5, 0, 0}, Vec3{2.0f}, 0, true);
    // The movers are created in the opposite order to their triggers, so events listed by mover
    // would come out with t2 first and fail.
    mover({5, 0, 0});
    mover({0, 0, 0});

    world->step(kDt);

    const auto& events = world->events().triggers;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].a, t1);
    EXPECT_EQ(events[2].a, t2);
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        // Phase is the last key, so within a pair the enter has to sort before the stay.
        return std::tie(x.a.index, x.b.index, x.phase) < std::tie(y.a.index, y.b.index, y.phase);
    }));
}

TEST_F(Events, a_step_of_zero_does_nothing_and_keeps_the_last_events) {
    staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const auto [b, box] = mover({0, 0, 0});
    world->step(kDt);
    const std::size_t count = world->events().triggers.size();

    world->step(0.0f);

    EXPECT_EQ(world->events().triggers.size(), count);
    // The tolerance of zero demands that the position has not changed at all.
    EXPECT_THAT(world->bodyPose(b).position, Vec3Near(Vec3(0.0f), 0.0f));
}

TEST_F(Events, a_sleeping_body_keeps_reporting_stay_inside_a_trigger) {
    floor();
    staticBox({0, 0.5f, 0}, Vec3{3.0f}, 0, true);
    const auto [b, box] = dynamicBox({0, 0.5f, 0});
    // Four seconds give the box time to come to rest and fall asleep, which the assertion below
    // confirms.
    stepAndCount(200);
    ASSERT_TRUE(world->isSleeping(b));
    triggers = {};

    stepAndCount(10);

    // The trigger also overlaps the floor, but neither of those has a body, so the ten stays come
    // from the box alone.
    EXPECT_EQ(triggers.stay, 10);
    EXPECT_EQ(triggers.exit, 0);
    // The contact of the sleeping box with the floor must go on being reported too.
    EXPECT_THAT(world->events().collisions, ::testing::Not(IsEmpty()));
}

} // namespace
} // namespace platform::physics::test
