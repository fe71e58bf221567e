/*
 * Checks a pool that makes its copies in advance, hands them out by slot number and takes them
 * back, and checks that bad slot data stops a scene from loading. Copies wait switched off under
 * the pool object; spawn() places one and switches it on, and recycle() reverses that. A slot
 * keeps its size: with each copy out, the oldest one is taken again instead of making another. The
 * data tests feed JSON text through the scene loader instead of setting the slots in code.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/ObjectPool.hpp"

#include "SceneData.hpp"

namespace kit_world_test {
namespace {

using ::testing::HasSubstr;

class ObjectPoolTest : public WorldPiecesTest {
protected:
    ObjectPoolTest() {
        GameObject& arrow = prototype("Arrow");
        arrow.add<HookCounter>();
        // Filled before the pool object is switched on, because the copies are made on waking.
        // Slot 3 gets two copies; slot 5 asks for four but has no template, so it must stay empty.
        pool.slots = {kit::PoolSlot{3, templateOf(arrow), 2}, kit::PoolSlot{5, {}, 4}};
        poolObject.setActive(true);
    }

    GameObject& poolObject = inactiveObject("Pool", Vec3{0.0F});
    kit::ObjectPool& pool = poolObject.add<kit::ObjectPool>();
};

TEST_F(ObjectPoolTest, copies_are_made_on_waking_and_wait_switched_off_without_running_a_hook) {
    ASSERT_EQ(pool.size(3), 2);
    ASSERT_EQ(poolObject.transform().childCount(), 2);
    for (const platform::Transform* child : poolObject.transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
        // No awake yet: the hooks must first run when a copy is handed out, not when it is made.
        EXPECT_EQ(child->gameObject().get<HookCounter>()->awakes, 0);
    }
}

TEST_F(ObjectPoolTest, a_spawned_copy_is_active_at_the_pose_under_the_pool_object) {
    const platform::Quat turn = platform::fromEuler(0.0F, 90.0F, 0.0F);
    GameObject* a = pool.spawn(3, {1.0F, 2.0F, 3.0F}, turn);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().parent(), &poolObject.transform());
    EXPECT_THAT(a->transform().position(), Vec3Near(Vec3(1.0F, 2.0F, 3.0F), 1e-5F));
    EXPECT_LT(platform::angle(a->transform().rotation(), turn), 0.01F);
    EXPECT_EQ(a->get<HookCounter>()->enables, 1);
    EXPECT_EQ(pool.slotOf(*a), 3);
}

TEST_F(ObjectPoolTest, a_recycled_copy_is_switched_off_and_handed_out_again_without_new_objects) {
    GameObject* a = pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
    ASSERT_NE(a, nullptr);
    GameObject& elsewhere = object("Weapon", {5.0F, 0.0F, 0.0F});
    // Stands for a copy that was attached to something else while in use; recycling has to bring
    // it back under the pool.
    a->transform().setParent(&elsewhere.transform());
    // Counted after the extra object was made, so any difference later could only come from the
    // pool.
    const std::size_t objects = world.objectCount();

    pool.recycle(*a, 3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), &poolObject.transform()) << "back under the pool object";

    GameObject* again = pool.spawn(3, {0.0F, 1.0F, 0.0F}, platform::Quat{1, 0, 0, 0});
    EXPECT_EQ(again, a);
    // Two enables for two spawns: a reused copy goes off and on again, so that its enable hook can
    // reset it.
    EXPECT_EQ(again->get<HookCounter>()->enables, 2) << "it starts over: enabled again";
    EXPECT_EQ(world.objectCount(), objects);
}

TEST_F(ObjectPoolTest, with_every_copy_out_the_one_handed_out_longest_ago_is_reused) {
    GameObject* first = pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
    GameObject* second = pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Reuse also makes this copy the newest one, which is why the next spawn takes the second and
    // not the first again.
    EXPECT_EQ(pool.spawn(3, {9.0F, 0.0F, 0.0F}, platform::Quat{1, 0, 0, 0}), first);
    EXPECT_EQ(pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), second);
    EXPECT_EQ(pool.size(3), 2);
}

TEST_F(ObjectPoolTest, slot_zero_an_unknown_slot_and_a_slot_without_template_give_nothing) {
    EXPECT_EQ(pool.spawn(0, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(pool.spawn(21, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), nullptr);
    // Slot 5 exists and has a count, but without a template there is nothing to copy.
    EXPECT_EQ(pool.spawn(5, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(pool.size(5), 0);
}

TEST_F(ObjectPoolTest, a_copy_destroyed_by_someone_else_is_replaced) {
    GameObject* a = pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
    ASSERT_NE(a, nullptr);
    world.destroyNow(*a);
    // Two spawns must both succeed although one of the two copies is gone, and the slot must be
    // back at its size of 2.
    EXPECT_NE(pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), nullptr);
    EXPECT_NE(pool.spawn(3, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(pool.size(3), 2);
}

TEST_F(ObjectPoolTest, an_object_that_is_not_a_copy_of_the_slot_is_only_switched_off) {
    GameObject& stranger = object("Stranger", Vec3{0.0F});
    pool.recycle(stranger, 3);
    EXPECT_FALSE(stranger.activeSelf());
    // A foreign object must not be moved under the pool, or it could later be handed out as a
    // copy.
    EXPECT_EQ(stranger.transform().parent(), nullptr);
    // 0 means "in no slot", which is why the slot numbers themselves start at 1.
    EXPECT_EQ(pool.slotOf(stranger), 0);
}

// slots is JSON text put into the scene as it stands, and message is a part of the error it must
// cause.
struct BadPool {
    const char* slots;
    const char* message;
};

class ObjectPoolDataTest : public ::testing::TestWithParam<BadPool> {};

TEST_P(ObjectPoolDataTest, bad_slots_refuse_the_scene_with_a_clear_message) {
    // Declared before the world, which keeps a pointer to it and so must be destroyed first.
    platform::TypeRegistry types = worldTypes();
    platform::World world(platform::WorldConfig{1, &types, nullptr});
    // The text stays open after "slots": so that the parameter can follow; the closing brackets
    // added behind it end the component, the object and the scene.
    const std::string scene = std::string(R"({"objects": [{"id": "pool", "name": "Pool", "components": [
        {"type": "ObjectPool", "slots": )") +
                              GetParam().slots + "}]}]}";
    std::string error;
    EXPECT_FALSE(platform::test::loadSceneText(world, types, scene, &error));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// Each row breaks one rule: a repeated number, a number below 1, a negative count, an unknown key,
// a missing number, and an entry that is not an object.
INSTANTIATE_TEST_SUITE_P(Slots, ObjectPoolDataTest,
                         ::testing::Values(BadPool{R"([{"slot": 2}, {"slot": 2}])", "slot 2 is listed twice"},
                                           BadPool{R"([{"slot": 0}])", "slot numbers start at 1"},
                                           BadPool{R"([{"slot": 1, "count": -1}])", "count must be from 0"},
                                           BadPool{R"([{"slot": 1, "amount": 3}])", "unknown key \"amount\""},
                                           BadPool{R"([{"count": 3}])", "needs its \"slot\" number"},
                                           BadPool{R"([3])", "expected a pool slot"}));

} // namespace
} // namespace kit_world_test
