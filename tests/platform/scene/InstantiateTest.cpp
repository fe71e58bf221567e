// instantiate: a deep copy of a hierarchy whose references into the original point into the copy.

#include "SceneTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace scene_test;
using platform::GameObject;
using platform::Handle;
using platform::Transform;
using platform::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A weapon's references: into its own hierarchy (muzzle, sight) and out of it (owner).
class Weapon : public platform::Component {
public:
    // The fixture points this at the transform of a child of the gun, so a copy must hold the
    // matching child of the copy instead.
    Handle<Transform> muzzle;
    Handle<Marker> sight;
    Handle<GameObject> owner;
    int ammo = 0;
};

// Describes Weapon to the type registry by hand. Each field carries its own copy function: the
// three handles pass through remapped with the table for the current copy, while ammo is a plain
// assignment. A field added to Weapon needs an entry here too, because copying is written out
// field by field.
platform::TypeInfo weaponType() {
    platform::TypeInfo info;
    info.name = "Weapon";
    info.type = typeid(Weapon);
    info.create = [] { return std::make_unique<Weapon>(); };
    info.isInstance = [](const platform::Component& c) { return dynamic_cast<const Weapon*>(&c) != nullptr; };
    // Takes info by reference, which is fine because the lambda is used only inside this function.
    // The stored copy function captures just the function pointer by value, so it stays usable
    // after info has been returned. The lambdas passed in must therefore capture nothing, or they
    // would not convert to a pointer.
    auto field = [&info](const char* name, void (*copy)(Weapon&, const Weapon&, const platform::RemapTable&)) {
        platform::FieldInfo f;
        f.name = name;
        f.copy = [copy](platform::Component& to, const platform::Component& from, const platform::RemapTable& remap) {
            // The casts are unchecked, so both components must already be known to be Weapons.
            copy(static_cast<Weapon&>(to), static_cast<const Weapon&>(from), remap);
        };
        info.fields.push_back(std::move(f));
    };
    field("muzzle",
          [](Weapon& to, const Weapon& from, const platform::RemapTable& r) { to.muzzle = remapped(from.muzzle, r); });
    field("sight",
          [](Weapon& to, const Weapon& from, const platform::RemapTable& r) { to.sight = remapped(from.sight, r); });
    field("owner",
          [](Weapon& to, const Weapon& from, const platform::RemapTable& r) { to.owner = remapped(from.owner, r); });
    field("ammo", [](Weapon& to, const Weapon& from, const platform::RemapTable&) { to.ammo = from.ammo; });
    return info;
}

MATCHER_P(Near, expected, "") {
    // Compares each axis on its own with a tolerance of 1e-4, because positions that went through
    // a rotation carry rounding errors and would fail an exact comparison.
    const Vec3 d = arg - expected;
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f && std::abs(d.z) < 1e-4f;
}

class Instantiate : public SceneTest {
protected:
    Instantiate() {
        // Weapon exists only in this test, so its description is registered before the first one
        // is added.
        mTypes.add(weaponType());
        player = &world().createObject("Player");
        gun = &world().createObject("Gun");
        gun->setTag("Weapon");
        gun->setLayer(8);
        // A yaw of 90 degrees turns forward from (0, 0, 1) to (1, 0, 0), which the pose test
        // relies on.
        gun->transform().setPositionAndRotation(Vec3{1, 2, 3}, platform::fromEuler(0, 90, 0));
        // Creation order fixes the child indices the tests use: Muzzle is child 0 and Sight is
        // child 1.
        GameObject& muzzle = world().createObject("Muzzle", &gun->transform());
        muzzle.transform().setLocalPosition(Vec3{0, 0, 1});
        GameObject& sight = world().createObject("Sight", &gun->transform());
        // Being switched off lets the tests check that the flag is copied, and that a reference to
        // a component on an inactive object is still remapped.
        sight.setActive(false);
        Marker& marker = sight.add<Marker>();
        marker.id = 7;
        weapon = &gun->add<Weapon>();
        weapon->muzzle = &muzzle.transform();
        weapon->sight = &marker;
        // The player is outside the gun's hierarchy, so this is the one reference that a copy has
        // to keep unchanged.
        weapon->owner = player;
        weapon->ammo = 30;
    }

    GameObject* player = nullptr;
    GameObject* gun = nullptr;
    Weapon* weapon = nullptr;
};

TEST_F(Instantiate, copiesTheWholeHierarchyWithItsValues) {
    GameObject& copy = world().instantiate(*gun);

    EXPECT_NE(&copy, gun);
    // Only the root's name gains the suffix; the child below is still called "Muzzle".
    EXPECT_EQ(copy.name(), "Gun(Clone)");
    EXPECT_EQ(copy.tag(), "Weapon");
    EXPECT_EQ(copy.layer(), 8);
    // An assertion rather than an expectation, since the next lines dereference both children.
    ASSERT_EQ(copy.transform().childCount(), 2);
    const GameObject& muzzle = copy.transform().child(0)->gameObject();
    const GameObject& sight = copy.transform().child(1)->gameObject();
    EXPECT_EQ(muzzle.name(), "Muzzle");
    EXPECT_THAT(muzzle.transform().localPosition(), Near(Vec3{0, 0, 1}));
    EXPECT_FALSE(sight.activeSelf());
    ASSERT_NE(sight.get<Marker>(), nullptr);
    EXPECT_EQ(sight.get<Marker>()->id, 7);
    ASSERT_NE(copy.get<Weapon>(), nullptr);
    EXPECT_EQ(copy.get<Weapon>()->ammo, 30);
}

TEST_F(Instantiate, referencesInsideTheOriginalPointIntoTheCopyAndOthersStay) {
    GameObject& copy = world().instantiate(*gun);
    const Weapon& copied = *copy.get<Weapon>();

    EXPECT_EQ(copied.muzzle.get(), copy.transform().child(0));
    EXPECT_EQ(copied.sight.get(), copy.transform().child(1)->gameObject().get<Marker>());
    EXPECT_EQ(copied.owner.get(), player);

    // The original is untouched.
    EXPECT_EQ(weapon->muzzle.get(), gun->transform().child(0));
    EXPECT_EQ(gun->transform().childCount(), 2);
}

TEST_F(Instantiate, withoutAPoseTheCopyTakesTheOriginalsPoseAndWithOneItTakesThatPose) {
    GameObject& same = world().instantiate(*gun);
    EXPECT_THAT(same.transform().position(), Near(Vec3{1, 2, 3}));
    EXPECT_THAT(same.transform().forward(), Near(Vec3{1, 0, 0}));

    // The muzzle sits at local (0, 0, 1). A yaw of 180 degrees turns that into (0, 0, -1), and
    // adding the position (0, 5, 0) gives the expected (0, 5, -1).
    GameObject& placed = world().instantiate(*gun, Vec3{0, 5, 0}, platform::fromEuler(0, 180, 0));
    EXPECT_THAT(placed.transform().position(), Near(Vec3{0, 5, 0}));
    EXPECT_THAT(placed.transform().child(0)->position(), Near(Vec3{0, 5, -1})) << "children follow the copy";
}

TEST_F(Instantiate, anActiveCopyRunsAwakeAndOnEnableInsideTheCallAndStartsLater) {
    GameObject& enemy = dormantWithRecorders("Enemy", 1);
    dormantWithRecorders("LifeBar", 1, &enemy.transform());
    GameObject& hidden = dormantWithRecorders("Hidden", 1, &enemy.transform());
    hidden.setActive(false);
    // The original goes through its own awake and start first and the log is then cleared, so
    // later entries can come only from the copy.
    world().wake(enemy);
    step();
    mLog.clear();

    world().instantiate(enemy);
    // Hidden is missing because its copy is inactive as well. The parent's pair of hooks comes
    // before the child's.
    EXPECT_THAT(mLog, ElementsAre("Enemy(Clone).awake", "Enemy(Clone).onEnable", "LifeBar.awake", "LifeBar.onEnable"));

    mLog.clear();
    step();
    EXPECT_THAT(only({"start"}), ElementsAre("Enemy(Clone).start", "LifeBar.start"));
}

TEST_F(Instantiate, aCopyUnderAnInactiveParentWaitsForItsParentsActivation) {
    // The original is never woken, so it adds nothing to the log.
    GameObject& enemy = dormantWithRecorders("Enemy", 1);
    GameObject& pool = world().createObject("Pool");
    pool.setActive(false);

    GameObject& copy = world().instantiate(enemy, &pool.transform());

    EXPECT_EQ(copy.transform().parent(), &pool.transform());
    EXPECT_THAT(mLog, IsEmpty());
    pool.setActive(true);
    EXPECT_THAT(mLog, ElementsAre("Enemy(Clone).awake", "Enemy(Clone).onEnable"));
}

TEST_F(Instantiate, aTemplatesPrototypeIsNeverActiveButItsCopiesAre) {
    GameObject& proto = world().createDormant("Shell", &world().prototypeRoot());
    world().createDormant("Casing", &proto.transform());
    proto.add<Recorder>();

    // Unlike a copy of an ordinary object, a copy of a prototype keeps the plain name, which is
    // why the lookups below use "Shell".
    GameObject& copy = world().instantiate(proto);
    step();

    EXPECT_TRUE(proto.isPrototype());
    EXPECT_FALSE(proto.activeInHierarchy());
    EXPECT_FALSE(copy.isPrototype());
    EXPECT_FALSE(copy.transform().child(0)->gameObject().isPrototype());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(world().find("Shell"), &copy);
    EXPECT_EQ(world().find("Shell/Casing"), &copy.transform().child(0)->gameObject());
    // Prototype and copy share a name, so a hook run on the prototype would show up here as an
    // extra entry.
    EXPECT_THAT(of("Shell"), ElementsAre("Shell.awake", "Shell.onEnable", "Shell.start", "Shell.update",
                                         "Shell.lateUpdate", "Shell.onGUI"));
}

TEST_F(Instantiate, aCopyOfACopyRemapsAgainstTheNewOriginal) {
    GameObject& first = world().instantiate(*gun);
    // The first copy is now the source. Had its muzzle still pointed into the gun, that target
    // would lie outside the hierarchy being copied and the second copy would keep it.
    GameObject& second = world().instantiate(first);

    EXPECT_EQ(second.get<Weapon>()->muzzle.get(), second.transform().child(0));
    EXPECT_EQ(second.get<Weapon>()->owner.get(), player);
}

} // namespace
