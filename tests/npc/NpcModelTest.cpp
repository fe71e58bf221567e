// The NPC templates as the game places them: each wears its character model, with the clips the
// NPC code plays, body parts that ride the model's bones (a shot at the head strikes the head
// while the clip moves it) and a ragdoll released on death.

#include "NpcModelFixture.hpp"
#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"
#include "npc/LocationDamage.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Content.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Ragdoll.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include "GameModels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace npc_model_test;
using platform::GameObject;
using platform::Vec3;

// Loads NPC templates into the fixture's world, lets the clock run where behaviour is needed, and
// then reads the components or strikes them. The cases go from the standing character (model,
// clips, body parts) through aiming at a moving bone to flinching, dying and the props and life
// bar of Vorna. Body parts tie them together: a part is named after its bone, so the tests reach
// it by path, and a blow on it lowers the hit points held by the character's CharacterDamage.
// Where a test steps between a blow and a check, the result may need later frames.
struct Wearer {
    const char* name;
    const char* templ;
    // Looked up with hasState before the world has been stepped, so they must come with the
    // template itself.
    std::vector<const char*> clips;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Wearer.
// A failure then shows the short name instead of raw bytes.
void PrintTo(const Wearer& c, std::ostream* os) {
    *os << c.name;
}

// Shared by the templates without special attacks. Vorna lists her own set, because she also needs
// "shoot spray" and "shoot taser".
const std::vector<const char*> kNpcClips{"idle", "walk", "run", "shoot", "gshot", "die", "standup", "crawling"};

// NpcModelTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WearerTest : public NpcModelTest, public ::testing::WithParamInterface<Wearer> {};

TEST_P(WearerTest, wears_its_skinned_model_with_the_clips_and_a_part_on_every_hit_bone) {
    const Wearer& c = GetParam();
    const std::vector<GameObject*> npcs = load({c.templ});
    ASSERT_EQ(npcs.size(), 1U);
    const GameObject& npc = *npcs[0];
    EXPECT_FALSE(npc.getAllInChildren<platform::SkinnedMeshRenderer>().empty());
    auto* anim = npc.get<platform::Animation>();
    ASSERT_NE(anim, nullptr);
    // EXPECT and not ASSERT, so that one run names all the missing clips.
    for (const char* clip : c.clips) {
        EXPECT_TRUE(anim->hasState(clip)) << clip;
    }
    // Set up as the NPC plays them: moves loop under everything, the attack and the flinch once.
    step(0.1F);
    for (const char* clip : {"idle", "walk", "run"}) {
        EXPECT_EQ(anim->state(clip)->wrapMode, platform::WrapMode::loop) << clip;
        EXPECT_EQ(anim->state(clip)->layer, -1) << clip;
    }
    EXPECT_EQ(anim->state("shoot")->wrapMode, platform::WrapMode::once);
    EXPECT_EQ(anim->state("gshot")->wrapMode, platform::WrapMode::once);
    EXPECT_TRUE(anim->isPlaying("idle"));
    // Every part rides its bone: a kinematic body on the body-part layer that reports to this NPC.
    int parts = 0;
    for (const auto* part : npc.getAllInChildren<game::LocationDamage>(true)) {
        ++parts;
        const GameObject& go = part->gameObject();
        EXPECT_EQ(go.layer(), 13) << go.name();
        EXPECT_EQ(part->AIComponent.get(), npc.get<game::AI>()) << go.name();
        const auto* body = go.get<platform::Rigidbody>();
        ASSERT_NE(body, nullptr) << go.name();
        EXPECT_TRUE(body->isKinematic()) << go.name();
        // The name rule that path lookups depend on: the part under "Head" must be called "Head
        // Hit", which is how the ragdoll test finds it.
        const std::string bone = go.transform().parent()->gameObject().name();
        EXPECT_EQ(go.name(), bone + " Hit");
    }
    // Without this count the loop above would pass for a template with no parts at all.
    EXPECT_EQ(parts, 12);
}

// The case name becomes part of the test name, which allows only letters, digits and underscores
// and must be unique. A template path such as "npc/zombie" has a slash and could not serve.
INSTANTIATE_TEST_SUITE_P(
    Templates, WearerTest,
    ::testing::Values(Wearer{"zombie", "npc/zombie", kNpcClips}, Wearer{"zombie2", "npc/zombie2", kNpcClips},
                      Wearer{"zombie3", "npc/zombie3", kNpcClips}, Wearer{"robot", "npc/robot", kNpcClips},
                      Wearer{"vorna",
                             "npc/vorna",
                             {"idle", "walk", "run", "shoot", "shoot spray", "shoot taser", "gshot", "die", "standup",
                              "crawling"}},
                      Wearer{"soldier", "npc/soldier", kNpcClips}, Wearer{"tarvik", "npc/tarvik", kNpcClips},
                      Wearer{"kid", "npc/kid", kNpcClips}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcModelTest, the_three_zombie_looks_are_three_models_on_one_skeleton) {
    const std::vector<GameObject*> npcs = load({"npc/zombie", "npc/zombie2", "npc/zombie3"});
    ASSERT_EQ(npcs.size(), 3U);
    std::vector<const platform::SkinnedMeshRenderer*> bodies;
    for (const GameObject* npc : npcs) {
        // The full path is checked, not just the head, so code that finds a bone by path works
        // alike on all three looks.
        ASSERT_NE(npc->transform().find("Armature/Hips/Spine/Chest/Neck/Head"), nullptr);
        bodies.push_back(npc->getAllInChildren<platform::SkinnedMeshRenderer>().front());
    }
    EXPECT_EQ(bodies[0]->mesh, "zombie");
    EXPECT_EQ(bodies[1]->mesh, "zombie2");
    EXPECT_EQ(bodies[2]->mesh, "zombie3");
    // Different mesh names could still lead to one loaded mesh, so what they resolve to is
    // compared as well.
    EXPECT_NE(bodies[0]->modelMesh(), bodies[1]->modelMesh());
}

// One shot: play the clip, let it run for the time, aim at a point on the bone, and expect the
// named part to be struck. For "head_walking" that is 0.7 s into the walk, 0.08 m along "Head",
// striking "Head Hit".
struct Aim {
    const char* name;
    const char* clip;
    float time;
    // A bare object name looked up below "Armature", not a path.
    const char* bone;
    /// Metres along the bone, where its flesh is.
    float along;
    const char* part;
};

void PrintTo(const Aim& c, std::ostream* os) {
    *os << c.name;
}

class AimTest : public NpcModelTest, public ::testing::WithParamInterface<Aim> {};

TEST_P(AimTest, a_shot_at_a_bone_strikes_its_part_wherever_the_clip_has_put_it) {
    const Aim& c = GetParam();
    const std::vector<GameObject*> npcs = load({"npc/zombie"});
    GameObject& npc = *npcs[0];
    // Standing still (no navigation mesh here), playing the clip.
    auto* anim = npc.get<platform::Animation>();
    // Started before the step, so that the step moves the bones into this clip's pose and not that
    // of the clip playing before.
    anim->play(c.clip);
    step(c.time);
    const platform::Transform* bone = nullptr;
    // The loop does not stop at a match: were a bone name used twice, the last one would be aimed
    // at.
    for (const platform::Transform* t :
         npc.transform().find("Armature")->gameObject().getAllInChildren<platform::Transform>()) {
        if (t->gameObject().name() == c.bone) {
            bone = t;
        }
    }
    ASSERT_NE(bone, nullptr);
    // Taken from the bone's world pose after the step, so the point moves with the clip. The
    // bone's up axis runs along its length: 0.2 for the shin means 0.2 m from the joint where the
    // bone starts.
    const Vec3 point = bone->position() + bone->up() * c.along;
    const GameObject* struck = struckPart(npc, point);
    ASSERT_NE(struck, nullptr) << "nothing at " << c.bone;
    EXPECT_EQ(struck->name(), c.part);
}

INSTANTIATE_TEST_SUITE_P(Clips, AimTest,
                         ::testing::Values(Aim{"head_idle", "idle", 0.5F, "Head", 0.08F, "Head Hit"},
                                           Aim{"head_walking", "walk", 0.7F, "Head", 0.08F, "Head Hit"},
                                           Aim{"head_running", "run", 0.3F, "Head", 0.08F, "Head Hit"},
                                           Aim{"chest_walking", "walk", 0.4F, "Chest", 0.1F, "Chest Hit"},
                                           Aim{"thigh_walking", "walk", 0.5F, "UpperLeg.L", 0.25F, "UpperLeg.L Hit"},
                                           Aim{"shin_running", "run", 0.2F, "LowerLeg.R", 0.2F, "LowerLeg.R Hit"},
                                           Aim{"forearm_clawing", "shoot", 0.3F, "LowerArm.R", 0.12F,
                                               "LowerArm.R Hit"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcModelTest, a_lethal_head_shot_releases_the_jointed_ragdoll_and_the_parts_fall_with_the_bones) {
    const std::vector<GameObject*> npcs = load({"npc/zombie"});
    GameObject& npc = *npcs[0];
    npc.get<platform::Animation>()->play("walk");
    // Half a second of walking, so that the ragdoll takes over from a pose in mid-stride rather
    // than from a standing one.
    step(0.5F);
    auto* damage = npc.get<game::CharacterDamage>();
    platform::Ragdoll* ragdoll = damage->ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    platform::Transform* head = npc.transform().find("Armature/Hips/Spine/Chest/Neck/Head");
    ASSERT_NE(head, nullptr);
    auto* part = head->find("Head Hit")->gameObject().get<game::LocationDamage>();
    ASSERT_NE(part, nullptr);
    // Kept only for the failure message, to show how far the head came down.
    const float standing = head->position().y;
    // The blow goes to the head's part and not to CharacterDamage, so the check on hitPoints below
    // also proves that the part passes damage on to its character.
    part->ApplyDamage(1.0F, npc.transform().forward() * -1.0F, npc.transform().position() + Vec3{0, 1.6F, 3.0F},
                      nullptr, true, false);
    // Exactly zero, although the blow is far larger than the zombie's hit points: they must not go
    // negative.
    EXPECT_EQ(damage->hitPoints, 0.0F);
    step(0.1F);
    EXPECT_TRUE(ragdoll->isRagdoll());
    EXPECT_FALSE(npc.get<game::AI>()->enabled());
    step(3.0F);
    const Vec3 lying = head->position();
    // Adding the three coordinates tests them together, since a NaN or an infinity in one makes
    // the sum non-finite. A ragdoll whose simulation blew up stops here, before the height and
    // speed are judged.
    ASSERT_TRUE(std::isfinite(lying.x + lying.y + lying.z));
    EXPECT_LT(lying.y, 0.6F) << "standing at " << standing;
    EXPECT_LT(ragdoll->largestSpeed(), 0.5F) << "still moving after 3 s";
    // The head's part lies where the head lies: the body stays hittable where it is seen.
    const auto* collider = head->find("Head Hit")->gameObject().get<platform::Collider>();
    // The collider must still belong to the part's own kinematic body. Had it gone over to a
    // dynamic body of the ragdoll, the next check would fail.
    const auto* body = collider->attachedRigidbody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_LT(glm::length(body->transform().position() - lying), 1.0E-3F);
}

TEST_F(NpcModelTest, a_hurt_zombie_flinches_and_cries_and_a_dead_one_falls_silent_but_for_its_death_cry) {
    const std::vector<GameObject*> npcs = load({"npc/zombie"});
    GameObject& npc = *npcs[0];
    step(0.2F);
    auto* ai = npc.get<game::AI>();
    auto* damage = npc.get<game::CharacterDamage>();
    platform::AudioSource* voice = ai->vocalFx.get();
    ASSERT_NE(voice, nullptr);
    ASSERT_NE(ai->footstepsFx.get(), nullptr);
    // Were the two one source, a footstep could pass for a cry in the isPlaying checks below.
    EXPECT_NE(voice, ai->footstepsFx.get());
    EXPECT_FALSE(voice->isPlaying());
    // Ten of its fifty hit points.
    damage->ApplyDamage(0.01F, Vec3{0, 0, -1}, Vec3{0, 1.5F, 3}, nullptr, true, false, nullptr, 0.0F);
    // A damage of 0.01 costs 10 hit points here, a factor of 1000: 50 - 10 = 40.
    EXPECT_NEAR(damage->hitPoints, 40.0F, 1.0E-3F);
    EXPECT_TRUE(npc.get<platform::Animation>()->isPlaying("gshot"));
    EXPECT_TRUE(voice->isPlaying());
    step(1.0F);
    EXPECT_FALSE(npc.get<platform::Animation>()->isPlaying("gshot")) << "the flinch is over";
    // The cry of pain comes from the NPC's own voice source and leaves no separate object. This
    // also makes the last check meaningful: an object of that name found there must come from the
    // death.
    EXPECT_EQ(world.find("One shot audio"), nullptr);
    // Enabled again, it keeps its two sources.
    npc.setActive(false);
    npc.setActive(true);
    // Disabling and enabling must not make new sources. A second pair would show as another
    // pointer here or as a higher count below.
    EXPECT_EQ(ai->vocalFx.get(), voice);
    EXPECT_EQ(npc.getAllInChildren<platform::AudioSource>().size(), 3U);
    damage->ApplyDamage(1.0F, Vec3{0, 0, -1}, Vec3{0, 1.5F, 3}, nullptr, true, false, nullptr, 0.0F);
    // Read without a step in between: the voice has to stop within the lethal ApplyDamage call
    // itself.
    EXPECT_FALSE(voice->isPlaying());
    step(0.2F);
    // The death cry plays on an object of its own, found by name in the world, so it sounds
    // although the voice has been stopped.
    EXPECT_NE(world.find("One shot audio"), nullptr) << "no death cry";
}

TEST_F(NpcModelTest, a_robot_dies_on_its_feet_playing_die_without_a_ragdoll) {
    const std::vector<GameObject*> npcs = load({"npc/robot"});
    GameObject& npc = *npcs[0];
    step(0.2F);
    auto* damage = npc.get<game::CharacterDamage>();
    // The precondition of this case: with no ragdoll to release, the death has to be shown by the
    // "die" clip.
    EXPECT_EQ(damage->ragdoll(), nullptr);
    auto* chest = npc.transform().find("Armature/Hips/Spine/Chest/Chest Hit");
    ASSERT_NE(chest, nullptr);
    chest->gameObject().get<game::LocationDamage>()->ApplyDamage(1000.0F, Vec3{0, 0, -1}, Vec3{0, 1.5F, 3}, nullptr,
                                                                 true, false);
    // The clip is checked after some frames, so it must still be playing then and not be replaced
    // by another.
    step(0.1F);
    EXPECT_EQ(damage->hitPoints, 0.0F);
    EXPECT_TRUE(npc.get<platform::Animation>()->isPlaying("die"));
}

TEST_F(NpcModelTest, vorna_holds_her_bat_spray_and_taser_in_her_right_hand_and_walks_in_with_the_bat) {
    const std::vector<GameObject*> npcs = load({"npc/vorna"});
    GameObject& npc = *npcs[0];
    step(0.1F);
    const auto* ai = npc.get<game::AI>();
    const platform::Transform* hand = npc.transform().find(kHand);
    ASSERT_NE(hand, nullptr);
    // The rows hold references to the handles inside her AI, not copies, so the table is valid
    // only while that component lives.
    const struct {
        const platform::Handle<GameObject>& prop;
        const char* name;
        bool shown;
    } props[] = {{ai->vornabat, "Bat", true}, {ai->vornaspray, "Spray", false}, {ai->taser, "Taser", false}};
    for (const auto& p : props) {
        ASSERT_NE(p.prop.get(), nullptr) << p.name;
        // Compared by address: another transform with the hand's name would not do.
        EXPECT_EQ(p.prop->transform().parent(), hand) << p.name;
        EXPECT_EQ(p.prop->name(), p.name);
        // The prop's own switch is read, whatever the state of its parents.
        EXPECT_EQ(p.prop->activeSelf(), p.shown) << p.name;
    }
    ASSERT_NE(ai->taserwire.get(), nullptr);
    // As a child of the taser, the wire moves with it and is hidden while the taser is switched
    // off.
    EXPECT_EQ(ai->taserwire->transform().parent(), &ai->taser->transform());
    // The floating life bar is her second child.
    ASSERT_NE(ai->lifebarobj.get(), nullptr);
    EXPECT_EQ(ai->lifebarobj->name(), "LifeBar");
}

TEST_F(NpcModelTest, vornas_floating_life_bar_shortens_with_her_hit_points_and_goes_when_she_dies) {
    const std::vector<GameObject*> npcs = load({"npc/vorna"});
    GameObject& npc = *npcs[0];
    step(0.2F);
    auto* ai = npc.get<game::AI>();
    auto* damage = npc.get<game::CharacterDamage>();
    // Reached by index, so the order of children under the life bar matters: reordering them would
    // make this test measure another object.
    const platform::Transform* strip = ai->lifebarobj->transform().child(1)->child(0);
    // Measured rather than written as a number, so the bar can be resized in the template without
    // breaking the ratio below.
    const float full = strip->localScale().x;
    // A quarter of her hit points: she loses one per hundred points of damage.
    damage->ApplyDamage(damage->initialHitPoints * 25.0F, Vec3{0, 0, -1}, Vec3{0, 1, 5}, nullptr, true, false, nullptr,
                        0.0F);
    step(0.3F);
    // With 300 hit points, for example, the damage is 300 * 25 = 7500, which costs 75 and leaves
    // 225 / 300 = 0.75.
    EXPECT_NEAR(ai->lifeFill, 0.75F, 1.0E-3F);
    EXPECT_NEAR(strip->localScale().x, 0.75F * full, 1.0E-4F);
    // Worth all her initial hit points while only three quarters are left, so the fill must stop
    // at 0 and not reach -0.25.
    damage->ApplyDamage(damage->initialHitPoints * 100.0F, Vec3{0, 0, -1}, Vec3{0, 1, 5}, nullptr, true, false, nullptr,
                        0.0F);
    step(0.3F);
    EXPECT_EQ(ai->lifeFill, 0.0F);
    // Switched off but not destroyed: the handle can still be followed after her death.
    EXPECT_FALSE(ai->lifebarobj->activeSelf());
}

} // namespace
