// The doors of the house-like maps as they ship: each stands in its doorway and shuts it; used, an
// unlocked one swings its leaf out of the way and the player walks through, while a locked one (key
// or code) stays shut and keeps the agents out. The navigation mesh runs through every unlocked
// doorway whether its door is open or shut, so agents reach the rooms on both sides of it from the
// player's start. A zombie hunting the player opens a shut door on its way, as the player would, and
// walks through; a locked door it never passes.

#include "GameModels.hpp"
#include "SceneData.hpp"
#include "ShippedGame.hpp"

#include "kit/NpcLink.hpp"
#include "level/opendoor.hpp"
#include "npc/AI.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Content.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "player/FPSPlayer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Vec3;

struct DoorMap {
    const char* scene;
    int map;
    int level;
    /// At least this many doors, of which at least `locked` are locked.
    int doors;
    int locked;
};

void PrintTo(const DoorMap& c, std::ostream* out) {
    *out << c.scene;
}

const DoorMap kDoorMaps[] = {
    {"housefirst", 1, 11, 6, 2}, {"house1", 2, 21, 4, 1},  {"super", 3, 31, 1, 0},
    {"gym", 4, 41, 4, 0},        {"mansion", 5, 51, 8, 1},
};

constexpr float kDt = 0.02F;

struct DoorWorld {
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{7, &game_test::allGameTypes(), store.get()}};
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::NavSystem& nav = world.addSystem(std::make_unique<platform::NavSystem>());
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", game_test::allGameTypes()};
    bool loaded = false;

    explicit DoorWorld(const DoorMap& c) {
        world.addSystem(std::make_unique<platform::AnimationSystem>());
        world.clock().setFixedDeltaTime(kDt);
        store->setInt("Level", c.level);
        store->setInt("Map", c.map);
        std::string error;
        platform::test::placeGameModels(library);
        loaded = platform::test::loadSceneFile(world, library, c.scene, &error,
                                               [this](const auto& made) { nav.sceneCreated(world, made); });
        EXPECT_TRUE(loaded) << c.scene << ": " << error;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            world.step(kDt);
        }
    }
    std::vector<game::opendoor*> doors() const {
        std::vector<game::opendoor*> out;
        for (GameObject* o : world.allObjects()) {
            if (auto* d = o->get<game::opendoor>()) {
                out.push_back(d);
            }
        }
        return out;
    }
    /// Whether something solid stands across `door`'s doorway at a walker's waist.
    bool doorwayShut(const game::opendoor& door) const {
        const platform::Transform& t = door.transform();
        const Vec3 across = t.forward();
        const Vec3 from = t.position() + Vec3{0.0F, 1.0F, 0.0F} - across * 0.5F;
        return physics.raycast(from, across, 1.0F, platform::LayerMask::all(), platform::QueryTriggers::ignore)
            .has_value();
    }
};

float pathLength(const std::vector<Vec3>& path) {
    float length = 0.0F;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec3 d = path[i] - path[i - 1];
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return length;
}

class MapDoors : public ::testing::TestWithParam<DoorMap> {};

TEST_P(MapDoors, unlockedDoorsOpenOutOfTheWayAndLockedOnesStayShut) {
    DoorWorld m(GetParam());
    ASSERT_TRUE(m.loaded);
    m.run(kDt);
    const auto doors = m.doors();
    int locked = 0;
    for (game::opendoor* door : doors) {
        const std::string name = door->gameObject().name();
        const bool isLocked = door->key || door->code;
        locked += isLocked ? 1 : 0;
        EXPECT_TRUE(m.doorwayShut(*door)) << name << " stands shut in its doorway";
        platform::Transform* leaf = door->transform().find("Door");
        ASSERT_NE(leaf, nullptr) << name;
        m.world.sendMessageUpwards(leaf->gameObject(), "PickUpItem");
        m.run(1.5F);
        EXPECT_EQ(door->open, !isLocked) << name;
        EXPECT_EQ(m.doorwayShut(*door), isLocked) << name << (isLocked ? " is locked" : " swung out of the way");
    }
    EXPECT_GE(static_cast<int>(doors.size()), GetParam().doors);
    EXPECT_GE(locked, GetParam().locked);
}

TEST_P(MapDoors, agentsWalkThroughUnlockedDoorwaysToBothSidesAndNeverThroughLockedOnes) {
    DoorWorld m(GetParam());
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr);
    const auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    const auto start = mesh->samplePosition(player->transform().position(), 1.5F);
    ASSERT_TRUE(start.has_value());
    for (const game::opendoor* door : m.doors()) {
        const std::string name = door->gameObject().name();
        const platform::Transform& t = door->transform();
        const Vec3 front = t.position() + t.forward() * 0.8F;
        const Vec3 back = t.position() - t.forward() * 0.8F;
        // A walk from one side to the other, or as near as the mesh goes.
        const std::vector<Vec3> through = mesh->findPath(front, back);
        const bool arrives =
            !through.empty() && std::hypot(through.back().x - back.x, through.back().z - back.z) < 0.4F;
        if (door->key || door->code) {
            // Round another way, if at all: never the metre and a half straight through.
            EXPECT_TRUE(!arrives || pathLength(through) > 3.0F) << name << " lets agents through";
            continue;
        }
        EXPECT_TRUE(arrives && pathLength(through) < 2.0F) << name << ": the way through its doorway is shut";
        for (const Vec3 side : {front, back}) {
            const std::vector<Vec3> walk = mesh->findPath(*start, side);
            ASSERT_FALSE(walk.empty()) << name;
            const Vec3 end = walk.back();
            EXPECT_LT(std::hypot(end.x - side.x, end.z - side.z), 0.4F)
                << name << ": a walk from the start ends at " << end.x << " " << end.z;
        }
    }
}

struct ChaseCase {
    const char* name;
    /// The door between the zombie and the player, by where it stands.
    Vec3 door;
    Vec3 zombie;
    Vec3 player;
    bool locked;
};

void PrintTo(const ChaseCase& c, std::ostream* out) {
    *out << c.name;
}

// GRANDPA's house: the dining room's door from the hall, shut, and the workshop's, locked.
const ChaseCase kChases[] = {
    {"shutDoor", {-2.0F, 0.0F, 4.0F}, {-4.2F, 0.0F, 4.0F}, {-0.6F, 0.9F, 4.6F}, false},
    {"lockedDoor", {2.0F, 0.0F, 3.0F}, {4.2F, 0.0F, 3.0F}, {0.6F, 0.9F, 4.6F}, true},
};

class ZombieAtADoor : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ZombieAtADoor, opensAShutDoorOnItsWayToThePlayerAndNeverPassesALockedOne) {
    const ChaseCase& c = GetParam();
    game_test::ShippedWorld game(7, 1, 11);
    platform::World& world = game.world;
    ASSERT_TRUE(world.loadSceneNow("housefirst"));
    constexpr float kStep = 1.0F / 60.0F;
    world.step(kStep);

    game::opendoor* door = nullptr;
    for (GameObject* o : world.allObjects()) {
        auto* d = o->get<game::opendoor>();
        if (d != nullptr && platform::distance(o->transform().position(), c.door) < 0.1F) {
            door = d;
        }
    }
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->key, c.locked);
    ASSERT_FALSE(door->open);

    GameObject* playerObject = world.findWithTag("Player");
    ASSERT_NE(playerObject, nullptr);
    playerObject->get<game::FPSPlayer>()->invulnerable = true;
    playerObject->transform().setPosition(c.player);
    world.broadcastMessage(*playerObject, "OnTeleport");

    platform::ContentError error;
    const GameObject* proto = game.library.prototype(world, "npc/zombie", error);
    ASSERT_NE(proto, nullptr) << error.text();
    GameObject& zombie = world.instantiateDormant(*proto, nullptr);
    zombie.transform().setPosition(c.zombie);
    auto* npc = zombie.get<kit::NpcLink>();
    ASSERT_NE(npc, nullptr);
    npc->huntPlayer = true;
    npc->spawned = true;
    npc->standWatch = false;
    npc->walkOnPatrol = false;
    world.wake(zombie);
    npc->SpawnNPC();

    // Which side of the door's wall the zombie is on, and how near the player it came.
    const platform::Vec3 across = door->transform().forward();
    const auto side = [&] {
        const Vec3 d = zombie.transform().position() - c.door;
        return d.x * across.x + d.z * across.z > 0.0F;
    };
    const bool startSide = side();
    float nearest = 1e9F;
    bool crossedShut = false;
    bool crossed = false;
    bool creaked = false;
    for (int i = 0; i < 60 * 20; ++i) {
        const bool wasOpen = door->open;
        world.step(kStep);
        if (door->open && !wasOpen) {
            // it creaks open where it stands, as when the player uses it
            for (const GameObject* root : world.roots()) {
                const auto* source = root->get<platform::AudioSource>();
                creaked = creaked ||
                          (root->name() == "One shot audio" && source != nullptr && source->clip.name == "door_open" &&
                           platform::distance(root->transform().position(), c.door) < 0.1F);
            }
        }
        const Vec3 z = zombie.transform().position();
        const bool inDoorway = std::hypot(z.x - c.door.x, z.z - c.door.z) < 0.6F;
        if (side() != startSide && inDoorway) {
            crossed = true;
            crossedShut = crossedShut || !door->open;
        }
        nearest = std::min(nearest, std::hypot(z.x - c.player.x, z.z - c.player.z));
    }
    if (c.locked) {
        EXPECT_FALSE(door->open) << "a locked door stays shut";
        EXPECT_FALSE(crossed) << "the zombie walked through the locked door";
        EXPECT_LT(nearest, 2.5F) << "the zombie came round by the garden and the back door";
        return;
    }
    EXPECT_TRUE(door->open) << "the zombie opened the door";
    EXPECT_TRUE(creaked) << "the door opened without its sound";
    EXPECT_TRUE(crossed) << "the zombie came through the doorway";
    EXPECT_FALSE(crossedShut) << "the zombie walked through the shut leaf";
    EXPECT_LT(nearest, 2.0F) << "the zombie reached the player";
}

INSTANTIATE_TEST_SUITE_P(Grandpa, ZombieAtADoor, ::testing::ValuesIn(kChases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Maps, MapDoors, ::testing::ValuesIn(kDoorMaps),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
