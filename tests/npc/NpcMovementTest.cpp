// NPCs moving over the shipped park's navigation mesh: a robot that has reached the waypoint it
// holds while it watches the player stands firm there, and Vorna, once she has heard the player
// shoot, walks over to him: Tarvik, on the player's side but past hurting, never holds her sight.

#include "npc/AI.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/nav/NavMeshAgent.hpp"

#include "NpcModelFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Vec3;

struct Park {
    npc_model_test::ParkWorld park;
    game::FPSPlayer* player = nullptr;

    Park(bool robots, bool vorna) {
        park.store->setInt("Easy", 0);
        park.store->setInt("Robot", robots ? 1 : 0);
        park.store->setInt("Vorna", vorna ? 1 : 0);
        EXPECT_TRUE(park.load());
        frames(0.1F);
        player = park.world.findObjectOfType<game::FPSPlayer>();
        if (player != nullptr) {
            player->invulnerable = true;
        }
    }
    void frames(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0F)); ++i) {
            park.world.step(1.0F / 60.0F);
        }
    }
    game::AI* npc(const char* name) {
        platform::GameObject* go = park.world.find(name);
        return go != nullptr && go->activeInHierarchy() ? go->get<game::AI>() : nullptr;
    }
};

TEST(NpcMovement, a_robot_holding_its_waypoint_while_it_watches_the_player_stands_firm) {
    Park p(true, false);
    ASSERT_NE(p.player, nullptr);
    // In the open south of the lawn, in sight of Robot0's second waypoint but beyond the range at
    // which a watcher stops to turn: the robot walks to that waypoint and holds it.
    p.player->transform().setPosition({0.0F, 0.9F, -14.0F});
    game::AI* robot = p.npc("Robot0");
    ASSERT_NE(robot, nullptr);
    const Vec3 waypoint{16.0F, 0.0F, -10.0F};
    p.frames(20.0F);
    const platform::Transform& body = robot->transform();
    ASSERT_LT(platform::distance(body.position(), waypoint), 0.2F) << "it walked to its waypoint";
    ASSERT_TRUE(robot->target.alive() && robot->targetVisible) << "it watches the player";
    const Vec3 held = body.position();
    for (int second = 0; second < 15; ++second) {
        p.frames(1.0F);
        EXPECT_LT(platform::distance(body.position(), held), 1.0E-4F) << "after " << second + 1 << " s";
    }
}

TEST(NpcMovement, vorna_who_hears_the_player_shoot_from_beyond_her_reach_walks_over_to_him) {
    Park p(false, true);
    ASSERT_NE(p.player, nullptr);
    p.player->transform().setPosition({0.0F, 0.9F, -14.0F});
    game::AI* vorna = p.npc("Vorna0");
    ASSERT_NE(vorna, nullptr);
    p.frames(5.0F);
    // Tarvik stands within her range today, yet she has the player in sight.
    const game::AI* tarvik = p.npc("Tarvik1");
    ASSERT_NE(tarvik, nullptr);
    ASSERT_LT(platform::distance(tarvik->transform().position(), vorna->transform().position()), vorna->attackRange);
    ASSERT_TRUE(vorna->target.alive() && vorna->targetVisible);
    ASSERT_EQ(&vorna->target->gameObject(), &p.player->gameObject());
    const platform::Transform& body = vorna->transform();
    const Vec3 place = body.position();
    EXPECT_LT(platform::distance(place, Vec3{0.0F, 0.0F, 6.5F}), 1.0E-3F) << "unheard, she holds her place";
    const auto toPlayer = [&] {
        const Vec3 d = p.player->transform().position() - body.position();
        return std::hypot(d.x, d.z);
    };
    const float before = toPlayer();
    ASSERT_GT(before, 15.0F);
    // What the sight test records when the player's shot is heard.
    vorna->heardPlayer = true;
    vorna->timeout = static_cast<float>(p.park.world.clock().time()) + 6.0F;
    p.frames(6.0F);
    EXPECT_LT(toPlayer(), before - 3.0F) << "she walks towards him";
    EXPECT_GT(toPlayer(), 4.0F) << "and stops once he is in her reach";
    EXPECT_TRUE(vorna->gameObject().get<platform::NavMeshAgent>()->isOnNavMesh());
}

} // namespace
