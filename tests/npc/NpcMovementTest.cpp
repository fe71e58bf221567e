// NPCs moving over the shipped park's navigation mesh: a robot that has reached the waypoint it
// holds while it watches the player stands firm there, and Vorna, once she has heard the player
// shoot, walks over to him.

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

} // namespace
