// Finding objects and components in the hierarchy, re-parenting and sibling order.

#include "platform/core/Math.hpp"

#include "SceneTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace scene_test;
using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Compares each axis within 1e-4, as rotations and scales leave small rounding errors that an
// exact comparison would trip over.
MATCHER_P(Near, expected, "") {
    const Vec3 d = arg - expected;
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f && std::abs(d.z) < 1e-4f;
}

MATCHER_P(SameRotation, expected, "") {
    *result_listener << "dot " << glm::dot(arg, expected);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so this limit lets through about half
    // a degree. Both sides must be unit quaternions.
    return std::abs(glm::dot(arg, expected)) > 1.0f - 1e-5f;
}

class Hierarchy : public SceneTest {
protected:
    // Creates an active object in the world, as a root when no parent is given. The world owns it,
    // so the reference holds until it is destroyed.
    GameObject& make(std::string name, GameObject* parent = nullptr) {
        return world().createObject(std::move(name), parent != nullptr ? &parent->transform() : nullptr);
    }
    // Names in sibling order, so a test can compare the order and the membership at once.
    std::vector<std::string> childNames(const GameObject& go) const {
        std::vector<std::string> out;
        for (const Transform* c : go.transform().children()) {
            out.push_back(c->gameObject().name());
        }
        return out;
    }
};

// ---- finding ---------------------------------------------------------------------------------

TEST_F(Hierarchy, findLooksUpObjectsByNameAnywhereAndByPathFromARoot) {
    GameObject& player = make("Player");
    GameObject& rig = make("Rig", &player);
    GameObject& camera = make("Camera", &rig);
    GameObject& gun = make("Gun", &camera);
    // A second Rig/Camera, this time from a root, with no Gun in it. It tells a path search that
    // starts at the roots from one that would start at any object named Rig.
    GameObject& otherRig = make("Rig");
    GameObject& otherCamera = make("Camera", &otherRig);

    EXPECT_EQ(world().find("Gun"), &gun);
    EXPECT_EQ(world().find("Player/Rig/Camera/Gun"), &gun);
    EXPECT_EQ(world().find("Rig/Camera"), &otherCamera) << "paths start at a root";
    EXPECT_EQ(world().find("Rig/Camera/Gun"), nullptr);
    EXPECT_EQ(world().find("Player/Camera"), nullptr) << "a path names every level";
    EXPECT_EQ(world().find("gun"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(world().find("Nobody"), nullptr);
    // Transform's find looks below the transform itself, so the path starts at its child and not
    // at a root.
    EXPECT_EQ(camera.transform().find("Gun"), &gun.transform());
    EXPECT_EQ(player.transform().findChild("Camera"), nullptr) << "findChild looks at direct children only";
}

TEST_F(Hierarchy, findSkipsInactiveObjectsAndPrototypes) {
    GameObject& player = make("Player");
    GameObject& gun = make("Gun", &player);
    // Dormant objects below the prototype root are templates, and a search by name must not return
    // one.
    world().createDormant("Template", &world().prototypeRoot());

    gun.setActive(false);

    // Being inactive hides the object from both ways of searching, by bare name and by full path.
    EXPECT_EQ(world().find("Gun"), nullptr);
    EXPECT_EQ(world().find("Player/Gun"), nullptr);
    EXPECT_EQ(world().find("Template"), nullptr);
}

TEST_F(Hierarchy, findWithTagFindsActiveObjectsWithThatTag) {
    GameObject& a = make("A");
    GameObject& b = make("B");
    GameObject& c = make("C");
    a.setTag("Usable");
    b.setTag("Usable");
    c.setTag("Usable");
    // Carries the tag as well, so its absence from the list below is due to its being inactive.
    c.setActive(false);

    EXPECT_EQ(world().findWithTag("Usable"), &a);
    // Results come in creation order, and the single search above returns the first of them.
    EXPECT_THAT(world().findAllWithTag("Usable"), ElementsAre(&a, &b));
    EXPECT_EQ(world().findWithTag("Nothing"), nullptr);
}

// ---- components in the hierarchy -------------------------------------------------------------

class ComponentLookup : public Hierarchy {
protected:
    // Root { A { A1 }, B }, with markers on A1 (1) and B (2): depth-first finds A1 first,
    // breadth-first would find B.
    ComponentLookup() : root(make("Root")), a(make("A", &root)), a1(make("A1", &a)), b(make("B", &root)) {
        // The ids tell the markers apart, as the lookups below are checked by which marker they
        // return.
        a1.add<Marker>().id = 1;
        b.add<Marker>().id = 2;
    }
    static std::vector<int> ids(const std::vector<Marker*>& markers) {
        std::vector<int> out;
        for (const Marker* m : markers) {
            out.push_back(m->id);
        }
        return out;
    }

    GameObject& root;
    GameObject& a;
    GameObject& a1;
    GameObject& b;
};

TEST_F(ComponentLookup, getInChildrenSearchesTheObjectFirstThenDescendantsInPreOrder) {
    EXPECT_EQ(root.getInChildren<Marker>()->id, 1);
    // The object's own components count too, ahead of any descendant's.
    EXPECT_EQ(a1.getInChildren<Marker>()->id, 1);
    EXPECT_THAT(ids(root.getAllInChildren<Marker>()), ElementsAre(1, 2));
    EXPECT_EQ(b.getInChildren<Recorder>(), nullptr);
}

TEST_F(ComponentLookup, getInChildrenSkipsInactiveSubtreesUnlessAskedNotTo) {
    // A1 is not switched off itself; it drops out because the parent above it is. The search must
    // therefore skip the whole subtree and go on to B.
    a.setActive(false);

    EXPECT_EQ(root.getInChildren<Marker>()->id, 2);
    // Passing true takes inactive objects in, and the walk is depth-first again: A1 before B.
    EXPECT_EQ(root.getInChildren<Marker>(true)->id, 1);
    EXPECT_THAT(ids(root.getAllInChildren<Marker>(true)), ElementsAre(1, 2));
}

TEST_F(ComponentLookup, getInParentSearchesTheObjectFirstThenEachAncestor) {
    root.add<Marker>().id = 10;

    EXPECT_EQ(a1.getInParent<Marker>()->id, 1);
    // A has no marker of its own, so the search climbs to the root and finds 10. The marker on its
    // child A1 plays no part, since the search goes up and not down.
    EXPECT_EQ(a.getInParent<Marker>()->id, 10);
    EXPECT_EQ(root.getInParent<Recorder>(), nullptr);
}

TEST_F(ComponentLookup, getAndGetAllKeepTheObjectsComponentOrder) {
    GameObject& speakers = make("Speakers");
    // Several components of one type may sit on one object; get returns the first added.
    for (int id : {5, 6, 7}) {
        speakers.add<Marker>().id = id;
    }

    EXPECT_EQ(speakers.get<Marker>()->id, 5);
    EXPECT_THAT(ids(speakers.getAll<Marker>()), ElementsAre(5, 6, 7));
    EXPECT_EQ(speakers.get<Recorder>(), nullptr);
}

// ---- children --------------------------------------------------------------------------------

TEST_F(Hierarchy, childByIndexFollowsCreationOrderAndIsNullOutOfRange) {
    GameObject& bar = make("LifeBar");
    GameObject& first = make("Back", &bar);
    make("Middle", &bar);
    GameObject& last = make("Front", &bar);

    EXPECT_EQ(bar.transform().childCount(), 3);
    EXPECT_EQ(bar.transform().child(0), &first.transform());
    EXPECT_EQ(bar.transform().child(2), &last.transform());
    // The first index past the end, then one far beyond and a negative one: each gives null
    // instead of a failure, so a caller can probe for a child.
    EXPECT_EQ(bar.transform().child(3), nullptr);
    EXPECT_EQ(bar.transform().child(99), nullptr);
    EXPECT_EQ(bar.transform().child(-1), nullptr);
}

TEST_F(Hierarchy, siblingOrderCanBeChanged) {
    GameObject& canvas = make("Canvas");
    GameObject& a = make("a", &canvas);
    make("b", &canvas);
    GameObject& c = make("c", &canvas);

    // Starting from a, b, c, taking a out and putting it at the end gives b, c, a. The others keep
    // their order among themselves.
    a.transform().setAsLastSibling();
    EXPECT_THAT(childNames(canvas), ElementsAre("b", "c", "a"));
    EXPECT_EQ(a.transform().siblingIndex(), 2);

    c.transform().setAsFirstSibling();
    EXPECT_THAT(childNames(canvas), ElementsAre("c", "b", "a"));
    // An index past the end is cut down to the last place: from c, b, a this gives b, a, c.
    c.transform().setSiblingIndex(99);
    EXPECT_THAT(childNames(canvas), ElementsAre("b", "a", "c"));
}

TEST_F(Hierarchy, isDescendantOfIncludesTheTransformItself) {
    GameObject& npc = make("NPC");
    GameObject& arm = make("Arm", &npc);
    GameObject& hand = make("Hand", &arm);
    GameObject& other = make("Other");

    EXPECT_TRUE(platform::isDescendantOf(hand.transform(), npc.transform()));
    // A transform counts as its own descendant, so a test such as "does this belong to the NPC"
    // also holds for the NPC's root.
    EXPECT_TRUE(platform::isDescendantOf(npc.transform(), npc.transform()));
    // The relation runs one way, from the lower transform up to the higher.
    EXPECT_FALSE(platform::isDescendantOf(npc.transform(), hand.transform()));
    EXPECT_FALSE(platform::isDescendantOf(other.transform(), npc.transform()));
}

// ---- re-parenting ----------------------------------------------------------------------------

struct ParentPose {
    // Serves as the test's name in the suite and must therefore be unique and made of letters and
    // digits.
    const char* name;
    Vec3 position;
    Vec3 euler;
    // One factor for the three axes. With a uniform scale a turned child can keep its world pose
    // exactly; uneven scales would bring in shear.
    float scale;
    // GoogleTest finds this by argument lookup and prints the name in a failure instead of the raw
    // bytes.
    friend void PrintTo(const ParentPose& p, std::ostream* os) { *os << p.name; }
};

class Reparenting : public Hierarchy, public ::testing::WithParamInterface<ParentPose> {};

TEST_P(Reparenting, setParentKeepsTheWorldPoseAndTheChildThenMovesWithItsParent) {
    const ParentPose& p = GetParam();
    GameObject& parent = make("Anchor");
    // The parent gets its pose before the arrow is attached, so the change of parent has something
    // to compensate for.
    parent.transform().setPositionAndRotation(p.position, platform::fromEuler(p.euler));
    parent.transform().setLocalScale(Vec3{p.scale});
    GameObject& arrow = make("Arrow");
    const Vec3 position{5, -1, 2};
    const Quat rotation = platform::fromEuler(10, 20, 30);
    arrow.transform().setPositionAndRotation(position, rotation);

    // Keeping the world pose is the default, so the local values must be worked out afresh. Under
    // "Scaled" the arrow at (5, -1, 2) gets the local position (2.5, -0.5, 1) and the local scale
    // 0.5.
    arrow.transform().setParent(&parent.transform());

    EXPECT_EQ(arrow.transform().parent(), &parent.transform());
    EXPECT_THAT(arrow.transform().position(), Near(position));
    EXPECT_THAT(arrow.transform().rotation(), SameRotation(rotation));
    EXPECT_THAT(arrow.transform().lossyScale(), Near(Vec3{1.0f}));

    // Shows that the arrow really hangs on the parent: a shift of 3 in world space arrives as 3
    // whatever the parent's scale and turn.
    parent.transform().translate(Vec3{0, 3, 0}, platform::Space::world);
    EXPECT_THAT(arrow.transform().position(), Near(position + Vec3{0, 3, 0}));

    arrow.transform().setParent(nullptr);
    EXPECT_THAT(arrow.transform().position(), Near(position + Vec3{0, 3, 0}));
    // A root's local pose is its world pose, so reading the local values here checks that the
    // parent's turn and scale were taken out again.
    EXPECT_THAT(arrow.transform().localRotation(), SameRotation(rotation));
    EXPECT_THAT(arrow.transform().localScale(), Near(Vec3{1.0f}));
}

// From no change at all, through one kind at a time, to the three together, so a failing name
// points to the part of the conversion that broke.
INSTANTIATE_TEST_SUITE_P(Hierarchy, Reparenting,
                         ::testing::Values(ParentPose{"Identity", {0, 0, 0}, {0, 0, 0}, 1.0f},
                                           ParentPose{"Moved", {1, 2, 3}, {0, 0, 0}, 1.0f},
                                           ParentPose{"Turned", {0, 0, 0}, {0, 90, 0}, 1.0f},
                                           ParentPose{"Scaled", {0, 0, 0}, {0, 0, 0}, 2.0f},
                                           ParentPose{"MovedTurnedAndScaled", {1, 2, 3}, {30, 200, 10}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hierarchy, setParentWithoutKeepingTheWorldPoseKeepsTheLocalPose) {
    GameObject& parent = make("Taser");
    parent.transform().setPosition(Vec3{10, 0, 0});
    GameObject& wire = make("Wire");
    wire.transform().setPosition(Vec3{1, 2, 3});

    // With false the local numbers stay and the world pose changes: (1, 2, 3) under a parent at
    // (10, 0, 0) ends up at (11, 2, 3).
    wire.transform().setParent(&parent.transform(), false);

    EXPECT_THAT(wire.transform().localPosition(), Near(Vec3{1, 2, 3}));
    EXPECT_THAT(wire.transform().position(), Near(Vec3{11, 2, 3}));
}

TEST_F(Hierarchy, setParentRefusesToMakeACycle) {
    GameObject& a = make("A");
    GameObject& b = make("B", &a);
    GameObject& c = make("C", &b);

    // Below its grandchild, below itself, and a child below its own child: each would close a loop
    // that a walk up the parents could not leave. The calls are ignored without an error, and the
    // tree stays as it was.
    a.transform().setParent(&c.transform());
    a.transform().setParent(&a.transform());
    b.transform().setParent(&c.transform());

    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_EQ(c.transform().childCount(), 0);
    // A refused move must not have taken the object out of the root list on the way.
    EXPECT_THAT(world().roots(), Contains(&a));

    c.transform().setParent(&a.transform()); // moving up the tree is fine
    EXPECT_THAT(childNames(a), ElementsAre("B", "C"));
}

TEST_F(Hierarchy, setParentMovesTheObjectBetweenRootsAndChildren) {
    GameObject& pool = make("Pool");
    GameObject& shell = make("Shell");

    shell.transform().setParent(&pool.transform());
    // An object is listed among the roots or among some parent's children, not in both, so a walk
    // from the roots meets it once.
    EXPECT_THAT(world().roots(), Not(Contains(&shell)));

    shell.transform().setParent(nullptr);
    EXPECT_THAT(world().roots(), Contains(&shell));
    EXPECT_EQ(pool.transform().childCount(), 0);
}

TEST_F(Hierarchy, movingUnderAnInactiveParentDeactivatesAndMovingOutReactivates) {
    GameObject& hidden = make("Hidden");
    hidden.setActive(false);
    Recorder& prize = spawn("Prize");
    // Lets the new object go through its start-up before the log is cleared, so that the entries
    // left are those caused by the moves.
    step();
    mLog.clear();

    prize.transform().setParent(&hidden.transform());
    EXPECT_FALSE(prize.gameObject().activeInHierarchy());
    // The object's own switch is left alone and only the state worked out from its parents
    // changes; that is why moving it out brings it back without a call to setActive.
    EXPECT_TRUE(prize.gameObject().activeSelf());
    prize.transform().setParent(nullptr);

    // One entry for each move, and no second start.
    EXPECT_THAT(mLog, ElementsAre("Prize.onDisable", "Prize.onEnable"));
}

TEST_F(Hierarchy, detachingEveryChildThroughACopyOfTheListReachesThemAll) {
    GameObject& player = make("PlayerParent");
    for (const char* name : {"a", "b", "c", "d"}) {
        make(name, &player);
    }

    // Has to be a copy and not a reference: each setParent(nullptr) below takes an entry out of
    // the player's own list, and walking that list meanwhile would skip children or use a stale
    // iterator.
    const std::vector<Transform*> children = player.transform().children();
    for (Transform* child : children) {
        child->setParent(nullptr);
    }

    EXPECT_EQ(player.transform().childCount(), 0);
}

// ---- transform maths -------------------------------------------------------------------------

TEST_F(Hierarchy, pointsAndDirectionsConvertBetweenLocalAndWorld) {
    GameObject& weapon = make("Weapon");
    weapon.transform().setPositionAndRotation(Vec3{1, 0, 0}, platform::fromEuler(0, 90, 0));
    weapon.transform().setLocalScale(Vec3{2.0f});

    // Scale first, then the turn, then the position: (0, 0, 1) becomes (0, 0, 2), a quarter turn
    // about the y axis makes it (2, 0, 0), and adding (1, 0, 0) gives (3, 0, 0).
    EXPECT_THAT(weapon.transform().transformPoint(Vec3{0, 0, 1}), Near(Vec3{3, 0, 0}));
    EXPECT_THAT(weapon.transform().inverseTransformPoint(Vec3{3, 0, 0}), Near(Vec3{0, 0, 1}));
    // A direction takes the turn alone, so its length stays 1 despite the scale of 2 and the
    // offset.
    EXPECT_THAT(weapon.transform().transformDirection(Vec3{0, 0, 1}), Near(Vec3{1, 0, 0}));
    EXPECT_THAT(weapon.transform().forward(), Near(Vec3{1, 0, 0}));
    EXPECT_THAT(weapon.transform().right(), Near(Vec3{0, 0, -1}));
}

TEST_F(Hierarchy, lookAtTurnsForwardTowardsThePoint) {
    GameObject& popup = make("Popup");
    popup.transform().setPosition(Vec3{1, 1, 1});

    // The point lies at (0, 0, -5) from the object, so forward has to become the unit vector (0,
    // 0, -1): a half turn from where it began, with up unchanged.
    popup.transform().lookAt(Vec3{1, 1, -4});

    EXPECT_THAT(popup.transform().forward(), Near(Vec3{0, 0, -1}));
    EXPECT_THAT(popup.transform().up(), Near(Vec3{0, 1, 0}));
}

TEST_F(Hierarchy, rotateAroundMovesAndTurnsTheObject) {
    GameObject& cameraMan = make("Camera");
    cameraMan.transform().setPosition(Vec3{0, 0, -5});

    // The turn applies to the offset from the pivot and to the object's own rotation. A quarter
    // turn takes (0, 0, -5) to (-5, 0, 0), and the camera still faces the pivot.
    cameraMan.transform().rotateAround(Vec3{0.0f}, platform::kWorldUp, 90.0f);

    EXPECT_THAT(cameraMan.transform().position(), Near(Vec3{-5, 0, 0}));
    EXPECT_THAT(cameraMan.transform().forward(), Near(Vec3{1, 0, 0}));
}

TEST_F(Hierarchy, rotateInSelfSpaceUsesTheObjectsOwnAxes) {
    GameObject& particle = make("Particle");
    particle.transform().setRotation(platform::fromEuler(0, 90, 0));

    // After the quarter turn the object's own right is (0, 0, -1), and pitching about it tips
    // forward straight down. About the world's x axis, forward would already lie on the axis and
    // not move.
    particle.transform().rotate(platform::kWorldRight, 90.0f, platform::Space::self);

    EXPECT_THAT(particle.transform().forward(), Near(Vec3{0, -1, 0}));
}

// ---- world rotations read in bulk -----------------------------------------------------------

TEST_F(Hierarchy, aWorldRotationReadOnceFollowsEveryLaterChangeAboveIt) {
    GameObject& root = make("Root");
    GameObject& arm = make("Arm", &root);
    GameObject& hand = make("Hand", &arm);
    GameObject& other = make("Other");
    other.transform().setRotation(platform::fromEuler(0.0f, 90.0f, 0.0f));
    hand.transform().setLocalRotation(platform::fromEuler(10.0f, 0.0f, 0.0f));
    // Worked out anew at each call from the local rotations, top first. It goes through the arm's
    // present parent, so it follows a change of parent, but it must not be called while the arm
    // has none. Root and Other have no parent, so their local rotation is their world one.
    const auto expected = [&] {
        return arm.transform().parent()->localRotation() * arm.transform().localRotation() *
               hand.transform().localRotation();
    };
    // This first read matters: if the result is kept, the checks below show that each later change
    // above the hand makes it out of date.
    EXPECT_THAT(hand.transform().rotation(), SameRotation(expected()));
    // Each kind of change above the hand, after its rotation has been read.
    root.transform().setLocalRotation(platform::fromEuler(0.0f, 30.0f, 0.0f));
    EXPECT_THAT(hand.transform().rotation(), SameRotation(expected()));
    // Sets the world rotation, so the arm's local one has to be derived against the turned root.
    arm.transform().setRotation(platform::fromEuler(0.0f, 0.0f, 45.0f));
    EXPECT_THAT(hand.transform().rotation(), SameRotation(expected()));
    arm.transform().rotate({0.0f, 1.0f, 0.0f}, 20.0f);
    EXPECT_THAT(hand.transform().rotation(), SameRotation(expected()));
    // False keeps the arm's local rotation, so its world rotation changes with the new parent and
    // the hand's must follow.
    arm.transform().setParent(&other.transform(), false);
    EXPECT_THAT(hand.transform().rotation(), SameRotation(expected()));
    arm.transform().setParent(nullptr, false);
    // With the arm now a root there is no parent to ask, so the product is written out without it.
    EXPECT_THAT(hand.transform().rotation(),
                SameRotation(arm.transform().localRotation() * hand.transform().localRotation()));
}

} // namespace
