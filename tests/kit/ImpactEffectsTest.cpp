/*
 * Checks what a hit or an explosion leaves behind: bullet marks, particle bursts, scorches, light
 * flashes, camera shake and the choice of impact sounds, plus the count of running attacks. The
 * fixture sets up a wall, an object pool and a rig whose effects have small limits, so that reuse
 * and fading show up quickly. Tests pass in hand-made hits instead of casting rays, let the world
 * run for a while and read back the mark, emitter, light or camera. Fades and shakes are measured
 * over that running time, so the order of placing, running and checking matters.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/DecalFader.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/Renderers.hpp"

#include <cmath>

namespace kit_world_test {
namespace {

class ImpactEffectsTest : public WorldPiecesTest {
protected:
    // The limits are set while the rig is still switched off, so they are in place before the
    // component wakes. The short run then steps the world before the test body begins.
    ImpactEffectsTest() {
        // The wall is 0.2 thick around z 5, which puts its near face at z 4.9, the plane the hits
        // below use.
        box(wall, {4.0F, 4.0F, 0.2F});
        effects.maxBulletMarks = 3;
        effects.bulletMarkLifetime = 2.0F;
        effects.bulletMarkFadeTime = 1.0F;
        rig.setActive(true);
        run(0.02F);
    }

    // Takes the collider from the object itself, so box() has to be called on it before this.
    platform::RaycastHit hitOn(GameObject& go, Vec3 point, Vec3 normal) {
        platform::RaycastHit hit;
        hit.collider = go.get<platform::Collider>();
        hit.transform = &go.transform();
        hit.point = point;
        hit.normal = normal;
        return hit;
    }

    // The pool gets no slots and is not handed to the effects. It is there as the parent to which
    // finished marks return.
    GameObject& poolObject = object("Pool", Vec3{0.0F});
    kit::ObjectPool& pool = poolObject.add<kit::ObjectPool>();
    GameObject& wall = object("Wall", {0.0F, 0.0F, 5.0F});
    GameObject& rig = inactiveObject("Weapon rig", Vec3{0.0F});
    kit::ImpactEffects& effects = rig.add<kit::ImpactEffects>();
};

TEST_F(ImpactEffectsTest, the_busy_flag_clears_only_when_every_attack_has_ended) {
    effects.beginAttack();
    effects.beginAttack();
    EXPECT_TRUE(effects.finishsound);
    EXPECT_EQ(effects.finishsoundnumber, 2);
    effects.endAttack();
    EXPECT_TRUE(effects.finishsound) << "the second attack still runs";
    EXPECT_EQ(effects.finishsoundnumber, 1);
    effects.endAttack();
    EXPECT_FALSE(effects.finishsound);
    EXPECT_EQ(effects.finishsoundnumber, 0);
    // The counter must stop at 0. If this extra end took it to -1, the next beginAttack would only
    // bring it back to 0 and the attack would not count as busy.
    effects.endAttack();
    EXPECT_FALSE(effects.finishsound);
    EXPECT_EQ(effects.finishsoundnumber, 0) << "an extra end leaves the counter at 0";
    effects.beginAttack();
    EXPECT_TRUE(effects.attackBusy());
}

TEST_F(ImpactEffectsTest, a_bullet_mark_sits_on_the_surface_facing_out_and_moves_with_the_object) {
    effects.placeBulletMark(hitOn(wall, {0.5F, 1.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), false);
    GameObject* mark = effects.lastBulletMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_EQ(mark->transform().parent(), &wall.transform());
    // The mark is lifted 0.005 off the surface along the normal, 4.9 - 0.005 = 4.895, which keeps
    // it from flickering against the wall face.
    EXPECT_THAT(mark->transform().position(), Vec3Near(Vec3(0.5F, 1.0F, 4.895F), 1e-4F));
    // The quad's face (its -Z side) looks back along the normal.
    EXPECT_THAT(mark->transform().rotation() * Vec3(0.0F, 0.0F, -1.0F), Vec3Near(Vec3(0.0F, 0.0F, -1.0F), 1e-4F));
    // World scale is checked, not local scale, because the mark is a child of the wall and a
    // parent's scale would reach it.
    EXPECT_THAT(mark->transform().lossyScale(), Vec3Near(Vec3(0.08F), 1e-5F));

    // Moving the wall by 3 along X must carry the mark from 0.5 to 3.5 without a new placement.
    wall.transform().setPosition({3.0F, 0.0F, 5.0F});
    EXPECT_THAT(mark->transform().position(), Vec3Near(Vec3(3.5F, 1.0F, 4.895F), 1e-4F));
}

TEST_F(ImpactEffectsTest, marks_are_bounded_and_the_oldest_is_reused) {
    std::vector<GameObject*> placed;
    // One placement more than maxBulletMarks: the fourth has to take over the object of the first
    // and move it to x = 0.1 × 3 = 0.3.
    for (int i = 0; i < 4; ++i) {
        effects.placeBulletMark(hitOn(wall, {0.1F * static_cast<float>(i), 0.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), false);
        placed.push_back(effects.lastBulletMark());
    }
    EXPECT_EQ(effects.bulletMarkCount(), 3);
    EXPECT_EQ(placed[3], placed[0]);
    EXPECT_NE(placed[1], placed[0]);
    EXPECT_THAT(placed[3]->transform().position(), Vec3Near(Vec3(0.3F, 0.0F, 4.895F), 1e-4F));
}

TEST_F(ImpactEffectsTest, melee_triggers_flesh_and_water_get_no_mark) {
    // The wall would take a mark, so the melee flag in the last argument is the only reason for
    // refusal. The three hits after it are not melee and are refused for their trigger or their
    // tag.
    effects.placeBulletMark(hitOn(wall, {0.0F, 0.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), true);
    GameObject& zone = object("Zone", Vec3{0.0F});
    box(zone, Vec3{1.0F}, true);
    effects.placeBulletMark(hitOn(zone, Vec3{0.0F}, {0.0F, 1.0F, 0.0F}), false);
    GameObject& body = object("Body", Vec3{0.0F});
    body.setTag("Flesh");
    box(body, Vec3{1.0F});
    effects.placeBulletMark(hitOn(body, Vec3{0.0F}, {0.0F, 1.0F, 0.0F}), false);
    GameObject& pond = object("Pond", Vec3{0.0F});
    pond.setTag("Water");
    box(pond, Vec3{1.0F});
    effects.placeBulletMark(hitOn(pond, Vec3{0.0F}, {0.0F, 1.0F, 0.0F}), false);
    // One check covers all four hits, since the last mark stays null as long as none was placed.
    EXPECT_EQ(effects.lastBulletMark(), nullptr);
}

TEST_F(ImpactEffectsTest, a_mark_fades_then_goes_back_under_the_pool_object_switched_off) {
    effects.placeBulletMark(hitOn(wall, {0.0F, 0.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), false);
    GameObject* mark = effects.lastBulletMark();
    ASSERT_NE(mark, nullptr);
    auto* renderer = mark->get<platform::MeshRenderer>();
    // Read before any time passes. The full alpha need not be 1, so the later values are compared
    // with this one.
    const float alpha = renderer->material().getColor("_Color").a;
    // The fade fills the last second of the 2 s lifetime: it starts at 1.0 s, is half done at 1.5
    // s and is over by 2.1 s after the next run.
    run(1.5F);
    EXPECT_NEAR(renderer->material().getColor("_Color").a, alpha * 0.5F, 0.05F) << "half way through the fade";
    run(0.6F);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(mark->transform().parent(), &poolObject.transform());

    // Places are used in turn. The first mark had place one of three, so two placements fill the
    // others and the third comes back to it, where its faded alpha must be reset.
    effects.placeBulletMark(hitOn(wall, {0.0F, 0.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), false);
    effects.placeBulletMark(hitOn(wall, {0.0F, 0.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), false);
    effects.placeBulletMark(hitOn(wall, {0.0F, 0.0F, 4.9F}, {0.0F, 0.0F, -1.0F}), false);
    EXPECT_EQ(effects.lastBulletMark(), mark);
    EXPECT_FLOAT_EQ(renderer->material().getColor("_Color").a, alpha) << "placed again it shows in full";
}

TEST_F(ImpactEffectsTest, an_impact_bursts_at_the_point_in_the_colour_of_the_surface) {
    GameObject& body = object("Body", Vec3{0.0F});
    body.setTag("Flesh");
    const auto& collider = box(body, Vec3{1.0F});
    effects.showImpact(collider, {1.0F, 1.0F, 1.0F}, false, false, {0.0F, 1.0F, 0.0F});
    const platform::ParticleEmitter* burst = nullptr;
    // The test does not know which emitter plays the effect, so it looks for the one that holds
    // particles.
    for (const platform::ParticleEmitter* e : render.emitters()) {
        if (e->particleCount() > 0) {
            burst = e;
        }
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->startColor.r, 0.4F);
    EXPECT_FLOAT_EQ(burst->startColor.g, 0.0F) << "blood";
    // The burst points along the normal passed as the last argument, away from the surface.
    EXPECT_THAT(burst->transform().forward(), Vec3Near(Vec3(0.0F, 1.0F, 0.0F), 1e-4F));
}

TEST_F(ImpactEffectsTest, the_explosion_flash_fades_out) {
    effects.showExplosionEffect({0.0F, 1.0F, 0.0F});
    ASSERT_FALSE(render.lights().empty());
    const platform::Light* flash = render.lights().back();
    EXPECT_FLOAT_EQ(flash->intensity, effects.explosionLightIntensity);
    run(0.5F);
    // The light has to be switched off after the fade, not just dimmed to 0.
    EXPECT_FALSE(flash->enabled());
}

TEST_F(ImpactEffectsTest, an_explosion_smokes_scorches_the_ground_below_and_shakes_a_near_camera) {
    GameObject& floor = object("Floor", {0.0F, -0.1F, 0.0F});
    // Centred at y -0.1 with a height of 0.2, the floor has its top at y 0, where the scorch is
    // expected although the blast is at y 1.
    box(floor, {30.0F, 0.2F, 30.0F});
    // The camera hangs under a pivot, so the shake can move its local position while the pivot
    // keeps its place.
    GameObject& pivot = object("Head", {5.0F, 1.6F, 0.0F});
    GameObject& camera = world.createObject("Main Camera", &pivot.transform());
    camera.setTag("MainCamera");
    auto& cameraRig = camera.add<kit::PlayerCameraRig>();
    run(0.04F);
    effects.showExplosionEffect({0.0F, 1.0F, 0.0F});
    const GameObject* scorch = world.find("Scorch");
    ASSERT_NE(scorch, nullptr);
    EXPECT_THAT(scorch->transform().position(), Vec3Near(Vec3{0.0F}, 0.02F)) << "on the floor under the blast";
    EXPECT_FLOAT_EQ(scorch->transform().lossyScale().x, effects.scorchSize);
    // A round soft blot, lying flat on the ground, each turned its own way.
    const auto* blot = scorch->get<platform::MeshRenderer>();
    ASSERT_NE(blot, nullptr);
    EXPECT_EQ(blot->materials.front().getTexture("_MainTex"), "scorch");
    // The visible side of the quad is its -Z side, so a forward axis pointing down makes the blot
    // face up.
    EXPECT_THAT(scorch->transform().forward(), Vec3Near(Vec3{0.0F, -1.0F, 0.0F}, 1.0e-4F));
    const platform::Quat firstTurn = scorch->transform().rotation();
    // The shake falls off linearly, from full strength at the blast to 0 at shakeRadius. The pivot
    // is 5 m across and 0.6 m above the blast, about 5.04 m away. It is worked out before the
    // world runs on, while the shake is still at its start value.
    const float near =
        effects.shakeStrength *
        (1.0F - platform::distance(camera.transform().position(), Vec3{0.0F, 1.0F, 0.0F}) / effects.shakeRadius);
    EXPECT_NEAR(cameraRig.shaking(), near, 1.0e-4F);
    run(0.1F);
    const GameObject* smoke = world.find("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_GT(smoke->get<platform::ParticleEmitter>()->particleCount(), 0);
    // Read 0.1 s after the blast, so it holds the shaken place; once the shake has run out the
    // camera must be somewhere else.
    const platform::Vec3 rest = camera.transform().localPosition();
    run(effects.shakeTime);
    EXPECT_FLOAT_EQ(cameraRig.shaking(), 0.0F);
    run(0.04F);
    EXPECT_NE(rest, camera.transform().localPosition()) << "the shake moved the camera off its place";
    // Far away the camera stays still.
    pivot.transform().setPosition({40.0F, 1.6F, 0.0F});
    effects.showExplosionEffect({0.0F, 1.0F, 0.0F});
    EXPECT_FLOAT_EQ(cameraRig.shaking(), 0.0F);
    effects.showExplosionEffect({4.0F, 1.0F, 0.0F});
    const GameObject* second = nullptr;
    // Several objects are named Scorch by now, so a search by name is not enough. Only the blast
    // at x 4 left one beyond x 3; the earlier ones are at x 0.
    for (const GameObject* g : world.allObjects()) {
        if (g->name() == "Scorch" && g->activeInHierarchy() && g->transform().position().x > 3.0F) {
            second = g;
        }
    }
    ASSERT_NE(second, nullptr);
    EXPECT_THAT(second->transform().forward(), Vec3Near(Vec3{0.0F, -1.0F, 0.0F}, 1.0e-4F));
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign carries no meaning. Below 0.99 the two blots are more than about 16 degrees apart.
    EXPECT_LT(std::abs(glm::dot(second->transform().rotation(), firstTurn)), 0.99F) << "turned otherwise";
}

TEST_F(ImpactEffectsTest, a_chain_of_blasts_keeps_each_flash_until_it_has_faded) {
    // With 0.06 s after each blast, the first flash is 0.3 s old when the lights are counted. All
    // five must still be lit, so a later blast may not take over a light that is still fading.
    for (int i = 0; i < 5; ++i) {
        effects.showExplosionEffect({3.0F * static_cast<float>(i), 1.0F, 0.0F});
        run(0.06F);
    }
    int lit = 0;
    for (const platform::Light* light : render.lights()) {
        lit += light->enabled() && light->intensity > 0.0F ? 1 : 0;
    }
    EXPECT_EQ(lit, 5);
}

TEST_F(ImpactEffectsTest, the_clip_lists_give_one_of_their_clips_or_none_when_empty) {
    // An empty list gives null, which a caller has to check before playing the clip.
    EXPECT_EQ(effects.fleshImpactSound(), nullptr);
    effects.fleshImpactSounds = {platform::AssetRef{"clip", "a"}, platform::AssetRef{"clip", "b"}};
    const platform::AssetRef* clip = effects.fleshImpactSound();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->name == "a" || clip->name == "b");
    // The lists are separate: filling the flesh list must not make the stone list answer.
    EXPECT_EQ(effects.stoneImpactSound(), nullptr);
}

} // namespace
} // namespace kit_world_test
