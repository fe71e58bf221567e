// The water of the maps, one row a basin: a volume the player swims in fills the basin from its
// floor to a see-through surface at the basin's water line, deep enough to swim and dive in; the
// navigation mesh has no ground under it, so the agents walk round; and through a minute of play
// with the player swimming in the middle of it (the enemies after him), he swims every step and no
// agent ever stands in its deep water.

#include "MapWater.hpp"
#include "ShippedGame.hpp"

#include "kit/PlayerMotor.hpp"
#include "npc/AI.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "player/FPSPlayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

using level_test::WaterVolume;
using platform::Vec3;

// What a basin should measure, written by hand and compared with the loaded scene; moving a basin
// in the scene means changing its row.
struct WaterCase {
    const char* scene;
    int map;
    int level;
    const char* water;
    /// The basin's middle, its water line and its floor.
    float x, z, surface, floor;
};

void PrintTo(const WaterCase& c, std::ostream* out) {
    *out << c.scene << " " << c.water;
}

// The levels are the ninth of each map, 5 * 10 + 9 = 59 and 0 * 10 + 9 = 9. The depths come to
// 1.89 metres for the pool and 1.75 for the pond.
const WaterCase kBasins[] = {
    {"mansion", 5, 59, "PoolWater", 0.0f, 21.0f, -0.21f, -2.1f},
    {"park", 0, 9, "PondWater", 12.0f, 10.0f, -0.15f, -1.9f},
};

/// The basins to swim in, and the weapon range's pool (no map: no enemies there).
const WaterCase kSwims[] = {kBasins[0], kBasins[1], {"Range", -1, 1, "Water", -10.0f, 20.0f, -0.2f, -3.0f}};

constexpr float kDt = 1.0f / 60.0f;

// A shipped scene with its own game around it. `world` refers into `game`, so `game` has to stay
// declared first.
struct Played {
    game_test::ShippedWorld game{7, 0, 1};
    platform::World& world = game.world;
    bool loaded = false;

    explicit Played(const WaterCase& c) {
        game.store->setInt("Level", c.level);
        // The weapon range has no map and carries -1 in its row; the store gets 0 instead of a
        // negative map.
        game.store->setInt("Map", std::max(c.map, 0));
        game.store->setInt("Easy", 1); // every enemy option on
        game.store->setInt("Robot", 1);
        game.store->setInt("Vorna", 1);
        loaded = world.loadSceneNow(c.scene);
        EXPECT_TRUE(loaded) << c.scene;
    }
    // Gives a copy of the first volume with that name, or nothing. The copy still points at the
    // scene's object, so it must not outlive this world.
    std::optional<WaterVolume> water(const char* name) const {
        for (const WaterVolume& w : level_test::waterVolumes(world)) {
            if (w.object->name() == name) {
                return w;
            }
        }
        return std::nullopt;
    }
    void seconds(float s) {
        // Adding a half before the cut rounds to the nearest step: six seconds make 360 steps,
        // even if the division falls slightly short.
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) {
            world.step(kDt);
        }
    }
};

// Whether `p` is inside some solid box, faces included. Triggers are skipped, or the water would
// count as solid itself, and so is the player's own object. Only box colliders are looked at, so a
// basin wall built from another shape would be reported as missing.
bool solidHolds(const platform::World& world, Vec3 p) {
    for (const platform::GameObject* o : world.allObjects()) {
        for (const auto* box : o->getAll<platform::BoxCollider>()) {
            if (box->isTrigger() || o->get<kit::PlayerMotor>() != nullptr) {
                continue;
            }
            // The point is taken into the object's own space, so turned and scaled boxes need no
            // special case and the size is compared unscaled. The absolute value allows for a size
            // with a negative side.
            const Vec3 local = o->transform().inverseTransformPoint(p) - box->center();
            const Vec3 half = glm::abs(box->size()) * 0.5f;
            if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z) {
                return true;
            }
        }
    }
    return false;
}

class MapWater : public ::testing::TestWithParam<WaterCase> {};

TEST_P(MapWater, fillsItsBasinFromTheFloorToASeeThroughSurfaceDeepEnoughToSwimIn) {
    const WaterCase& c = GetParam();
    Played m(c);
    ASSERT_TRUE(m.loaded);
    const auto water = m.water(c.water);
    ASSERT_TRUE(water.has_value()) << "no water volume named " << c.water;
    EXPECT_TRUE(water->object->compareTag("Water"));
    EXPECT_EQ(water->object->layer(), level_test::kWaterLayer);
    EXPECT_TRUE(water->holds({c.x, c.surface - 0.5f, c.z})) << "over the basin's middle";
    EXPECT_NEAR(water->surface(), c.surface, 0.01f);
    EXPECT_NEAR(water->min.y, c.floor, 0.01f);
    const auto* motor = m.world.findObjectOfType<kit::PlayerMotor>();
    ASSERT_NE(motor, nullptr);
    // The water must be half a metre deeper than the depth at which the motor starts to swim,
    // leaving room to dive.
    EXPECT_GT(water->surface() - water->min.y, motor->swimDepth + 0.5f) << "deep enough to swim and dive in";

    // The basin holds it: a floor under the water, walls round it, nothing solid in it.
    EXPECT_TRUE(solidHolds(m.world, {c.x, c.floor - 0.05f, c.z})) << "no floor under the water";
    // Halfway between floor and water line, about -1.03 in the park, where a wall has to stand
    // whatever its rim looks like.
    const Vec3 mid{c.x, (c.surface + c.floor) * 0.5f, c.z};
    // One point a quarter metre beyond each side of the water. A wall set further back than that,
    // or thinner than the gap to the point, fails here.
    for (const Vec3 side : {Vec3{water->min.x - 0.25f, mid.y, c.z}, Vec3{water->max.x + 0.25f, mid.y, c.z},
                            Vec3{c.x, mid.y, water->min.z - 0.25f}, Vec3{c.x, mid.y, water->max.z + 0.25f}}) {
        EXPECT_TRUE(solidHolds(m.world, side)) << "no wall at " << side.x << " " << side.z;
    }
    // Starts just above the floor so the floor itself is not met. In the park this tries six
    // heights, from -1.8 up to -0.3.
    for (float y = c.floor + 0.1f; y < c.surface; y += 0.3f) {
        EXPECT_FALSE(solidHolds(m.world, {c.x, y, c.z})) << "something solid in the water at " << y;
    }

    // A see-through surface at the water line over the basin.
    int surfaces = 0;
    for (const platform::GameObject* o : m.world.allObjects()) {
        const auto* mesh = o->get<platform::MeshRenderer>();
        const Vec3 at = o->transform().position();
        // A surface counts if its first material is see-through, it lies within three centimetres
        // of the water line and its middle is over the basin. The box is asked one centimetre
        // below the line, because `holds` refuses a point even slightly above the volume's top.
        if (mesh != nullptr && !mesh->materials.empty() && mesh->materials[0].shader() == "Unlit/Transparent" &&
            mesh->materials[0].getColor("_Color").a < 1.0f && std::abs(at.y - c.surface) < 0.03f &&
            water->holds({at.x, c.surface - 0.01f, at.z})) {
            ++surfaces;
        }
    }
    EXPECT_EQ(surfaces, 1) << "see-through surfaces at the water line";
}

TEST_P(MapWater, leavesItsDeepWaterOffTheNavigationMesh) {
    const WaterCase& c = GetParam();
    Played m(c);
    ASSERT_TRUE(m.loaded);
    const auto water = m.water(c.water);
    ASSERT_TRUE(water.has_value());
    const auto* nav = m.world.system<platform::NavSystem>();
    ASSERT_NE(nav, nullptr);
    const platform::nav::NavMesh* mesh = nav->mesh();
    ASSERT_NE(mesh, nullptr);
    int onMesh = 0;
    // Tries the deep water on a half-metre grid, keeping half a metre from the sides so that
    // ground on the rim is not picked up, and stopping half a metre below the surface. In the park
    // that gives heights of about -1.9, -1.5, -1.1 and -0.7.
    for (float x = water->min.x + 0.5f; x <= water->max.x - 0.5f; x += 0.5f) {
        for (float z = water->min.z + 0.5f; z <= water->max.z - 0.5f; z += 0.5f) {
            for (float y = water->min.y; y < water->surface() - 0.5f; y += 0.4f) {
                onMesh += mesh->samplePosition({x, y, z}, 0.3f).has_value() ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(onMesh, 0) << "points in the deep water on the navigation mesh";
    const auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    // The player's position need not lie on the mesh itself, so the nearest mesh point within 1.5
    // metres is the start.
    const auto start = mesh->samplePosition(player->transform().position(), 1.5f);
    ASSERT_TRUE(start.has_value());
    // Aims one metre inside the basin's nearest edge, a goal the walk should not be able to reach.
    const std::vector<Vec3> path = mesh->findPath(*start, water->edgeNear({c.x, c.floor, c.z}, 1.0f));
    ASSERT_FALSE(path.empty());
    // Adds the distance beside the water to the height above it, so an end on the bank or on
    // something over the water passes. Ending 0.3 metres past the edge gives 0.3; ending in the
    // water gives 0 and fails.
    EXPECT_GT(water->across(path.back()) + std::max(0.0f, path.back().y - water->surface()), 0.1f)
        << "a walk into the water ends in it at " << path.back().x << " " << path.back().y << " " << path.back().z;
}

class SwimmingIn : public ::testing::TestWithParam<WaterCase> {};

TEST_P(SwimmingIn, aMinuteWithThePlayerSwimmingInItNoAgentStandsInTheDeepWater) {
    const WaterCase& c = GetParam();
    Played m(c);
    ASSERT_TRUE(m.loaded);
    const auto water = m.water(c.water);
    ASSERT_TRUE(water.has_value());
    m.seconds(6.0f); // past the day's title: the enemies are out
    auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    // Set down at the water line over the middle; the message tells the player's components of the
    // jump, and two seconds let him settle before anything is counted.
    player->transform().setPosition({c.x, c.surface, c.z});
    m.world.broadcastMessage(player->gameObject(), "OnTeleport");
    m.seconds(2.0f);
    const auto* motor = player->gameObject().get<kit::PlayerMotor>();
    ASSERT_NE(motor, nullptr);
    int agents = 0;
    int dry = 0;
    // 3600 steps are one minute. Swimming is checked at every step, the agents only every
    // thirtieth, that is 120 times.
    for (int step = 0; step < 60 * 60; ++step) {
        m.world.step(kDt);
        dry += motor->swimming ? 0 : 1;
        if (step % 30 != 0) {
            continue;
        }
        for (const platform::GameObject* o : m.world.allObjects()) {
            const auto* ai = o->get<game::AI>();
            if (ai == nullptr || !o->activeInHierarchy()) {
                continue;
            }
            const Vec3 at = o->transform().position();
            // Counts sightings, not enemies: three enemies out for the whole minute make 360.
            ++agents;
            // Wading in the top half metre is allowed; only deeper counts as standing in the
            // water.
            EXPECT_FALSE(water->holds(at) && at.y < water->surface() - 0.5f)
                << o->name() << " stands in the water at " << at.x << " " << at.y << " " << at.z << " after "
                << step / 60 << " s";
        }
    }
    // Without this a map whose enemies never came out would pass. The weapon range, with map -1,
    // has none to expect.
    if (c.map >= 0) {
        EXPECT_GT(agents, 0) << "no enemies out";
    }
    EXPECT_EQ(dry, 0) << "steps the floating player was not swimming";
    EXPECT_TRUE(water->holds(player->transform().position(), 0.5f)) << "still in the water";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapWater, ::testing::ValuesIn(kBasins),
                         [](const auto& info) { return std::string(info.param.scene); });
INSTANTIATE_TEST_SUITE_P(Waters, SwimmingIn, ::testing::ValuesIn(kSwims),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
