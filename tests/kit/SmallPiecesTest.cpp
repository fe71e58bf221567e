/*
 * Exercises the corpse remover, one-shot audio and pooled shell casings in the fixture's small
 * world. Objects with timed components are built switched off, so their fields are set before the
 * components wake. Game time moves only through run, in 0.02 s frames, and each timing check stops
 * just short of a limit and then steps just past it. Handles are kept to objects that should
 * vanish, because a plain reference could not be asked afterwards whether its object still exists.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/CorpseRemover.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/OneShotAudio.hpp"
#include "kit/ShellCasing.hpp"
#include "platform/audio/AudioSource.hpp"

namespace kit_world_test {
namespace {

using SmallPiecesTest = WorldPiecesTest;

TEST_F(SmallPiecesTest, an_enabled_corpse_remover_removes_its_object_after_the_delay) {
    GameObject& body = inactiveObject("Body", Vec3{0.0F});
    body.add<kit::CorpseRemover>().removeDelay = 2.0F;
    body.setActive(true);
    const platform::Handle<GameObject> h(&body);
    // 1.9 s is 95 frames and the later 0.2 s is 10 more, so the two checks fall at 1.9 s and 2.1 s
    // around the 2 s delay.
    run(1.9F);
    EXPECT_TRUE(h.alive());
    run(0.2F);
    EXPECT_FALSE(h.alive());
}

TEST_F(SmallPiecesTest, a_disabled_corpse_remover_waits_and_counts_from_when_it_is_enabled) {
    GameObject& body = inactiveObject("Body", Vec3{0.0F});
    auto& remover = body.add<kit::CorpseRemover>();
    remover.removeDelay = 2.0F;
    remover.setEnabled(false);
    body.setActive(true);
    const platform::Handle<GameObject> h(&body);
    // 5 s is well over the 2 s delay, so a countdown running since activation would already have
    // removed the body.
    run(5.0F);
    EXPECT_TRUE(h.alive());
    remover.setEnabled(true);
    run(1.9F);
    EXPECT_TRUE(h.alive());
    run(0.2F);
    EXPECT_FALSE(h.alive());
}

TEST_F(SmallPiecesTest, one_shot_audio_with_an_empty_clip_plays_nothing) {
    const std::size_t objects = world.objectCount();
    EXPECT_EQ(kit::OneShotAudio::play(world, platform::AssetRef{}, Vec3{0.0F}), nullptr);
    EXPECT_EQ(kit::OneShotAudio::play(world, platform::AssetRef{"clip", "missing"}, Vec3{0.0F}), nullptr);
    // A refused clip must not leave a helper object behind in the world either.
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(audio.device().activeVoiceCount(), 0);
}

TEST_F(SmallPiecesTest, one_shot_audio_plays_at_the_point_and_cleans_up) {
    platform::AudioSource* s = kit::OneShotAudio::play(world, platform::AssetRef{"clip", "boom"}, {1.0F, 2.0F, 3.0F},
                                                       1.0F, 0.0F, 0.5F, 1.0F, 500.0F);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->pitch, 0.5F);
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.0F);
    EXPECT_THAT(s->transform().position(), Vec3Near(Vec3(1.0F, 2.0F, 3.0F), 1e-6F));
    const platform::Handle<GameObject> h(&s->gameObject());
    // One second has to outlast the fixture's 4410-sample clip even when pitch 0.5 stretches it to
    // twice its length.
    run(1.0F);
    EXPECT_FALSE(h.alive());
}

TEST_F(SmallPiecesTest, one_shot_audio_in_a_world_without_sound_plays_nothing) {
    platform::World silent;
    EXPECT_EQ(kit::OneShotAudio::play(silent, platform::AssetRef{"clip", "boom"}, Vec3{0.0F}), nullptr);
}

TEST_F(SmallPiecesTest, a_shell_lives_for_the_weapon_duration_then_goes_back_to_its_slot) {
    GameObject& proto = prototype("Shell");
    box(proto, Vec3{0.02F});
    proto.add<platform::Rigidbody>().setMass(0.02F);
    proto.add<kit::ShellCasing>();
    GameObject& poolObject = inactiveObject("Pool", Vec3{0.0F});
    auto& pool = poolObject.add<kit::ObjectPool>();
    pool.slots = {kit::PoolSlot{2, templateOf(proto), 4}};
    poolObject.setActive(true);
    GameObject& gun = object("Gun", {0.0F, 1.5F, 0.0F});
    auto& weapon = gun.add<WeaponStandIn>();
    weapon.shellDuration = 1.0F;

    GameObject* shell = pool.spawn(2, gun.transform().position(), platform::Quat{1, 0, 0, 0});
    ASSERT_NE(shell, nullptr);
    // Parented to the gun on purpose, so the check below proves that initialize moves the shell
    // back under the pool.
    shell->transform().setParent(&gun.transform());
    auto* casing = shell->get<kit::ShellCasing>();
    // The links come before initialize, which takes the lifetime from the weapon's shellDuration.
    casing->weapon = platform::Handle<kit::WeaponLink>(&weapon);
    casing->weaponObj = platform::Handle<GameObject>(&gun);
    casing->poolSlot = 2;
    casing->initialize();

    EXPECT_EQ(casing->weaponLink(), &weapon);
    EXPECT_FLOAT_EQ(casing->timeLeft(), 1.0F);
    EXPECT_EQ(shell->transform().parent(), &poolObject.transform()) << "it flies free of the weapon";
    run(0.5F);
    EXPECT_TRUE(shell->activeSelf());
    EXPECT_LT(shell->transform().position().y, 1.5F) << "it falls";
    run(0.6F);
    EXPECT_FALSE(shell->activeSelf());
    // Getting the same object back shows the shell was switched off for reuse, not destroyed.
    EXPECT_EQ(pool.spawn(2, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), shell);
}

} // namespace
} // namespace kit_world_test
