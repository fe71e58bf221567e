// NPCs meeting the player's own rig and showing what they carry: the player's pee knocks down the
// NPC it falls on, Vorna's spray mists from the can's nozzle while she sprays, the golf car's
// wheels roll and steer as it drives, and the hit boxes of NPCs away from the player's aim follow
// their bones only every few physics steps.

#include "NpcFixture.hpp"
#include "NpcModelFixture.hpp"

#include "player/FPSPlayer.hpp"

#include "platform/input/InputSystem.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/ParticleEmitter.hpp"

#include <algorithm>
#include <numbers>

namespace {

using npc_model_test::allTypes;
using npc_model_test::NpcModelTest;
using npc_model_test::ParkWorld;
using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

bool sameRotation(Quat a, Quat b) {
    return std::abs(glm::dot(a, b)) > 1.0F - 1.0E-4F;
}

TEST(NpcMeetsThePlayer, the_players_pee_knocks_down_the_npc_it_falls_on_and_the_wet_spot_stays_behind) {
    ParkWorld park;
    platform::World& world = park.world;
    park.store->setInt("Easy", 1);
    ASSERT_TRUE(park.load());
    const auto frames = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0F)); ++i) {
            world.step(1.0F / 60.0F);
        }
    };
    frames(0.5F);
    auto* player = world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    player->invulnerable = true;
    ASSERT_TRUE(player->peeobj.alive() && player->peeobj->transform().childCount() > 1);
    ASSERT_TRUE(player->peedown.alive());
    EXPECT_EQ(player->peedown->transform().parent(), nullptr) << "the wet spot lies in the scene";

    // A zombie stands where the stream falls.
    GameObject* zombie = world.find("Zombie0");
    ASSERT_NE(zombie, nullptr);
    zombie->get<platform::NavMeshAgent>()->setEnabled(false);
    const Vec3 fall = player->peeobj->transform().child(1)->position();
    zombie->transform().setPosition({fall.x, player->transform().position().y - 0.9F, fall.z});
    auto* damage = zombie->get<game::CharacterDamage>();
    frames(0.3F);
    ASSERT_FALSE(damage->down) << "nothing has touched it yet";

    world.system<platform::InputSystem>()->script().hold(platform::InputButton::pee, 0.3F);
    frames(0.4F);
    EXPECT_TRUE(damage->down);
    EXPECT_TRUE(damage->fall);
    EXPECT_GT(damage->hitPoints, 0.0F) << "a knock-down is no blow";
    // Walking on, the player leaves the wet spot where the stream fell.
    const Vec3 spot = player->peedown->transform().position();
    EXPECT_LT(platform::distance(Vec3{spot.x, 0.0F, spot.z}, Vec3{fall.x, 0.0F, fall.z}), 0.05F);
    player->transform().setPosition(player->transform().position() + Vec3{2.0F, 0.0F, 0.0F});
    frames(0.1F);
    EXPECT_LT(platform::distance(player->peedown->transform().position(), spot), 1.0E-4F);
}

platform::ParticleEmitter* mistOf(const game::AI& vorna) {
    const GameObject* can = vorna.vornaspray.get();
    if (can == nullptr || can->transform().childCount() == 0) {
        return nullptr;
    }
    return can->transform().child(0)->gameObject().get<platform::ParticleEmitter>();
}

TEST_F(NpcModelTest, vorna_sprays_a_mist_from_the_cans_nozzle_for_as_long_as_she_sprays) {
    const std::vector<GameObject*> npcs = load({"npc/vorna"});
    ASSERT_EQ(npcs.size(), 1U);
    auto* ai = npcs[0]->get<game::AI>();
    auto* damage = npcs[0]->get<game::CharacterDamage>();
    step(0.2F);
    platform::ParticleEmitter* mist = mistOf(*ai);
    ASSERT_NE(mist, nullptr) << "the can's first child carries the mist";
    EXPECT_EQ(mist->gameObject().name(), "Nozzle");
    EXPECT_FALSE(mist->emitting());
    // She draws the bat or the spray at each attack: attack until she has sprayed twice; the first
    // spray runs its course, the second ends with her death.
    int sprays = 0;
    for (int attempt = 0; attempt < 40 && sprays < 2; ++attempt) {
        ai->startRoutine("Shoot", ai->Shoot());
        step(0.1F);
        if (!ai->vornaspraybool || ai->attackFinished) {
            EXPECT_FALSE(mist->emitting()) << "only the spray mists";
            step(3.0F);
            continue;
        }
        ++sprays;
        EXPECT_TRUE(mist->emitting());
        EXPECT_TRUE(mist->gameObject().activeInHierarchy()) << "the can is in her hand";
        // Whatever the clip does with her hand, the mist goes at the spot she aims at: ahead of
        // her at a man's chest, then off to her right.
        const Transform& body = npcs[0]->transform();
        for (const Vec3 aim : {body.position() + body.forward() * 3.0F + Vec3{0.0F, 1.3F, 0.0F},
                               body.position() + body.right() * 3.0F + Vec3{0.0F, 1.0F, 0.0F}}) {
            ai->targetPos = aim;
            step(0.3F);
            const Transform& nozzle = mist->transform();
            EXPECT_GT(glm::dot(nozzle.forward(), glm::normalize(aim - nozzle.position())), 0.995F)
                << "the mist goes where she aims";
        }
        step(0.4F);
        EXPECT_TRUE(mist->emitting());
        if (sprays == 1) {
            step(1.0F);
            EXPECT_FALSE(mist->emitting()) << "the spray lasts 2 s";
            step(1.0F);
        } else {
            damage->ApplyDamage(1.0E6F, {}, {}, nullptr, true, false, nullptr, 0.0F);
            EXPECT_FALSE(mist->emitting()) << "death ends the spray";
        }
    }
    EXPECT_EQ(sprays, 2);
}

TEST_F(NpcModelTest, the_golf_cars_wheels_roll_as_it_drives_and_the_front_pair_steers_into_a_turn) {
    const std::vector<GameObject*> npcs = load({"npc/golfcar"});
    ASSERT_EQ(npcs.size(), 1U);
    GameObject& car = *npcs[0];
    car.get<platform::NavMeshAgent>()->setEnabled(false);
    step(0.1F);
    ASSERT_GT(car.transform().childCount(), 0);
    ASSERT_GT(car.transform().child(0)->childCount(), 1);
    const Transform& wheels = *car.transform().child(0)->child(1);
    EXPECT_TRUE(wheels.gameObject().activeSelf()) << "the moving part is switched on";
    ASSERT_EQ(wheels.childCount(), 4);
    Transform& front = *wheels.child(0);
    Transform& rear = *wheels.child(2);
    ASSERT_GT(front.localPosition().z, 0.0F);
    ASSERT_LT(rear.localPosition().z, 0.0F);
    const Quat frontRest = front.localRotation();
    const Quat rearRest = rear.localRotation();
    const float radius = 0.5F * rear.localScale().x;
    // The steering angle of a wheel: how far its axle has turned from the car's x.
    const auto steering = [](const Transform& wheel) {
        const Vec3 axle = wheel.localRotation() * Vec3{0.0F, 1.0F, 0.0F};
        return glm::degrees(std::atan2(axle.z, -axle.x));
    };

    step(0.5F);
    EXPECT_TRUE(sameRotation(rear.localRotation(), rearRest)) << "standing still, nothing turns";

    // One metre straight ahead: each wheel turns by a metre of its rim, and none steers.
    constexpr int kFrames = 25;
    for (int i = 0; i < kFrames; ++i) {
        car.transform().setPosition(car.transform().position() + car.transform().forward() * (1.0F / kFrames));
        step(npc_model_test::kDt);
    }
    const float rolled = glm::degrees(1.0F / radius);
    EXPECT_TRUE(sameRotation(rear.localRotation(), rearRest * platform::angleAxis(-rolled, platform::kWorldUp)));
    EXPECT_TRUE(sameRotation(front.localRotation(), frontRest * platform::angleAxis(-rolled, platform::kWorldUp)));
    EXPECT_NEAR(steering(front), 0.0F, 0.5F);

    // A right turn while driving on: the front wheels steer right, to their limit, the rear ones
    // stay straight; driving straight again, they come back.
    for (int i = 0; i < 30; ++i) {
        car.transform().setPosition(car.transform().position() + car.transform().forward() * 0.04F);
        car.transform().setRotation(platform::fromEuler(0.0F, car.transform().eulerAngles().y + 2.0F, 0.0F));
        step(npc_model_test::kDt);
    }
    EXPECT_NEAR(steering(front), 30.0F, 0.5F);
    EXPECT_NEAR(steering(*wheels.child(1)), 30.0F, 0.5F);
    EXPECT_NEAR(steering(rear), 0.0F, 0.5F);
    for (int i = 0; i < 30; ++i) {
        car.transform().setPosition(car.transform().position() + car.transform().forward() * 0.04F);
        step(npc_model_test::kDt);
    }
    EXPECT_NEAR(steering(front), 0.0F, 0.5F);
}

struct AimCase {
    const char* name;
    Vec3 camera;
    Vec3 lookAt;
    int followInterval;
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class HitBoxFollowTest : public npc_test::NpcTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(HitBoxFollowTest, hit_boxes_away_from_the_aim_follow_their_bones_only_every_few_steps) {
    const AimCase& c = GetParam();
    npc_test::Npc n;
    GameObject* camera = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 3, [](npc_test::Npc& m) {
            m.ai->factionNum = 3;
            for (GameObject* part : m.parts) {
                part->get<platform::Rigidbody>()->setKinematic(true);
            }
        });
        camera = &world.createDormant("Main Camera", nullptr);
        camera->setTag("MainCamera");
        roots.push_back(camera);
    });
    camera->transform().setPosition(c.camera);
    camera->transform().lookAt(c.lookAt);
    run(0.1F);
    n.ai->SpawnNPC();
    ASSERT_TRUE(n.ai->hasSpawned());
    run(0.1F);
    for (GameObject* part : n.parts) {
        EXPECT_EQ(part->get<platform::Rigidbody>()->followInterval(), c.followInterval) << part->name();
    }
    // Dead, the body keeps exact hit boxes wherever it lies.
    n.damage->ApplyDamage(1.0E6F, {}, {}, nullptr, true, false, nullptr, 0.0F);
    run(0.1F);
    for (GameObject* part : n.parts) {
        EXPECT_EQ(part->get<platform::Rigidbody>()->followInterval(), 1) << part->name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Aims, HitBoxFollowTest,
    ::testing::Values(AimCase{"in_the_aim_far_off", {0.0F, 1.6F, -30.0F}, {0.0F, 1.0F, 0.0F}, 1},
                      AimCase{"beside_the_aim", {0.0F, 1.6F, -10.0F}, {6.0F, 1.0F, 0.0F}, 4},
                      AimCase{"behind_the_camera", {0.0F, 1.6F, -10.0F}, {0.0F, 1.6F, -20.0F}, 4},
                      AimCase{"close_behind_the_player", {0.0F, 1.6F, -2.5F}, {0.0F, 1.6F, -20.0F}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
