// The designed maps as they ship, one row each: enough cash for the map's hardest story day with a
// third to spare; every bundle within the player's reach at the end of a walk on the navigation
// mesh from the player's start (checked over the whole scene, not a hand list), or in water a walk
// reaches the edge of, on every floor the row names; the exit, Vorna's five places, the wave's spawn points
// and the map's zombies and robots all on the walkable part of the map; the enemies' rig (the "NPC Manager", the groups
// under `wave` marks, the survival wave over the spawn points); the kid's four hiding places, his hint
// and his escape zone, tarvik's places, the enemies' patrol routes and the kick zone, on the floor;
// some bundles inside the furniture the player opens, each shut in by that piece's drawer or doors;
// the page's three spots on floors a walk from the start reaches.
//
// A new map is one row of kMaps.

#include "GameModels.hpp"
#include "MapWater.hpp"
#include "SceneData.hpp"
#include "ShippedGame.hpp"

#include "kit/FactionRoster.hpp"
#include "kit/NpcSpawnPoint.hpp"
#include "kit/PatrolRoute.hpp"
#include "level/CashPickup.hpp"
#include "level/TarvikPosition.hpp"
#include "level/detectsoccer.hpp"
#include "level/kidinfo.hpp"
#include "level/kidposition.hpp"
#include "level/kidscape.hpp"
#include "level/opencommode.hpp"
#include "level/pageposition.hpp"
#include "npc/AI.hpp"
#include "platform/data/Content.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"
#include "player/FPSPlayer.hpp"
#include "state/WaveManager.hpp"
#include "state/wave.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Vec3;

struct MapCase {
    const char* scene;
    int map;
    /// The story level with the highest gold target the map's cash must cover.
    int hardestLevel;
    /// Heights of the floors that must each hold at least one bundle (the ground, an upper floor, a cellar).
    std::vector<float> floors;
};

void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.scene;
}

const MapCase kMaps[] = {
    {"park", 0, 9, {0.0f}},
    {"housefirst", 1, 20, {0.0f, 3.2f, -2.6f}},
    {"house1", 2, 29, {0.0f, 3.2f, -2.6f}},
    {"super", 3, 40, {0.0f}},
    {"gym", 4, 50, {0.0f, 0.8f}},
    {"mansion", 5, 59, {0.0f, 3.2f, -2.1f}},
};

struct LoadedMap {
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{5, &game_test::allGameTypes(), store.get()}};
    platform::NavSystem& nav = world.addSystem(std::make_unique<platform::NavSystem>());
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", game_test::allGameTypes()};
    bool loaded = false;

    explicit LoadedMap(const MapCase& c) {
        store->setInt("Level", c.hardestLevel);
        store->setInt("Map", c.map);
        store->setInt("Easy", 1); // every enemy option on: the groups stay in the scene
        store->setInt("Robot", 1);
        store->setInt("Vorna", 1);
        std::string error;
        platform::test::placeGameModels(library);
        loaded = platform::test::loadSceneFile(world, library, c.scene, &error,
                                               [this](const auto& made) { nav.sceneCreated(world, made); });
        EXPECT_TRUE(loaded) << c.scene << ": " << error;
    }
    /// Where the player starts, on the navigation mesh: empty without a mesh or a player, or when the
    /// start is off the mesh.
    std::optional<Vec3> playerStartOnMesh() const {
        const platform::nav::NavMesh* mesh = nav.mesh();
        const auto* player = world.findObjectOfType<game::FPSPlayer>();
        if (mesh == nullptr || player == nullptr) {
            return std::nullopt;
        }
        return mesh->samplePosition(player->transform().position(), 1.5f);
    }
    std::vector<const GameObject*> bundles() const {
        std::vector<const GameObject*> out;
        for (GameObject* o : world.allObjects()) {
            if (o->get<game::CashPickup>() != nullptr) {
                out.push_back(o);
            }
        }
        return out;
    }
};

/// Why a walk on `mesh` from `start` does not end within `reach` of `at` (across) and between
/// `below` under and `above` over it; nothing when it does.
std::optional<std::string> unreachable(const platform::nav::NavMesh& mesh, Vec3 start, Vec3 at, float reach,
                                       float below, float above) {
    const std::vector<Vec3> path = mesh.findPath(start, at);
    if (path.empty()) {
        return "no path from the start";
    }
    const Vec3 end = path.back();
    const float across = std::hypot(end.x - at.x, end.z - at.z);
    std::ostringstream why;
    why << "at " << at.x << " " << at.y << " " << at.z << " the walk ends at " << end.x << " " << end.y << " " << end.z;
    if (across > reach || end.y < at.y - below || end.y > at.y + above) {
        return why.str();
    }
    return std::nullopt;
}

/// Standing on the floor: a walk from `start` ends within a step of the object, at its height.
void expectStandsOnTheMesh(const platform::nav::NavMesh& mesh, Vec3 start, const GameObject& o) {
    const auto why = unreachable(mesh, start, o.transform().position(), 1.0f, 0.5f, 0.5f);
    EXPECT_FALSE(why.has_value()) << o.name() << ": " << why.value_or("");
}

class MapDesign : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapDesign, holdsMoreCashThanItsHardestStoryDayNeedsWithAThirdToSpare) {
    LoadedMap m(GetParam());
    ASSERT_TRUE(m.loaded);
    const int target = GetParam().hardestLevel * 200 + 500;
    const int value = GetParam().map == 0 ? game::CashPickup::kParkCash : game::CashPickup::kCash;
    const auto bundles = static_cast<int>(m.bundles().size());
    EXPECT_GE(bundles * value * 10, target * 13) << bundles << " bundles of " << value << " for " << target;
}

TEST_P(MapDesign, everyBundleIsWithinReachOfAWalkFromThePlayersStartOnEveryFloor) {
    LoadedMap m(GetParam());
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr) << "the map has no navigation mesh";
    const auto start = m.playerStartOnMesh();
    ASSERT_TRUE(start.has_value()) << "the player's start is off the navigation mesh";
    // A bundle is taken when the player's body touches its pick-up sphere (0.7 m round a point half a
    // metre above the bundle): standing within about a metre of it, on a floor at most a little above
    // it or up to a high shelf below it.
    constexpr float kReach = 1.1f;
    constexpr float kBelow = 1.5f;
    constexpr float kAbove = 0.6f;
    // A bundle in water (at the bottom of a pool) is taken by swimming to it: a walk must end at the
    // water's edge, no higher above its surface than the player heaves himself out of it.
    constexpr float kEdgeReach = 1.0f;
    constexpr float kEdgeAbove = 0.8f;
    const std::vector<level_test::WaterVolume> waters = level_test::waterVolumes(m.world);
    std::vector<int> onFloor(GetParam().floors.size(), 0);
    for (const GameObject* bundle : m.bundles()) {
        const Vec3 at = bundle->transform().position();
        const auto water = std::find_if(waters.begin(), waters.end(), [&](const auto& w) { return w.holds(at); });
        std::optional<std::string> why;
        if (water == waters.end()) {
            why = unreachable(*mesh, *start, at, kReach, kBelow, kAbove);
        } else {
            const std::vector<Vec3> path = mesh->findPath(*start, water->edgeNear(at, 0.0f));
            if (path.empty() || water->across(path.back()) > kEdgeReach ||
                path.back().y > water->surface() + kEdgeAbove || path.back().y < water->surface() - 0.5f) {
                why = "in " + water->object->name() + ", whose edge no walk from the start reaches";
            }
        }
        EXPECT_FALSE(why.has_value()) << bundle->name() << ": " << why.value_or("");
        for (std::size_t f = 0; f < onFloor.size(); ++f) {
            const float floor = GetParam().floors[f];
            onFloor[f] += at.y >= floor - 0.1f && at.y < floor + 2.2f ? 1 : 0;
        }
    }
    for (std::size_t f = 0; f < onFloor.size(); ++f) {
        EXPECT_GT(onFloor[f], 0) << "no bundle lies on the floor at " << GetParam().floors[f] << " m";
    }
}

TEST_P(MapDesign, hidesSomeOfItsCashInsideFurnitureThePlayerOpensAndShutsItInThere) {
    LoadedMap m(GetParam());
    ASSERT_TRUE(m.loaded);
    // A piece that opens (a drawer, a wardrobe's door) hangs under the furniture's own object.
    std::vector<const platform::Transform*> furniture;
    for (const GameObject* o : m.world.allObjects()) {
        if (o->get<game::opencommode>() != nullptr && o->transform().parent() != nullptr) {
            furniture.push_back(o->transform().parent());
        }
    }
    ASSERT_FALSE(furniture.empty()) << "no furniture to open";
    int inside = 0;
    for (const GameObject* bundle : m.bundles()) {
        const Vec3 at = bundle->transform().position();
        for (const platform::Transform* piece : furniture) {
            const Vec3 p = piece->position();
            // Below the top of the piece's body (its own box), not lying on it.
            const auto* body = piece->gameObject().get<platform::BoxCollider>();
            const float top = p.y + (body != nullptr ? body->center().y + body->size().y / 2.0f : 1.0f);
            if (std::hypot(at.x - p.x, at.z - p.z) < 0.3f && at.y >= p.y && at.y < top - 0.05f) {
                ++inside;
                // Shut in by the drawer or the doors of that very piece, so it waits for them to open.
                const auto& shutIn = bundle->get<game::CashPickup>()->shutIn;
                EXPECT_FALSE(shutIn.empty()) << bundle->name() << " lies in furniture but nothing shuts it in";
                for (const auto& lid : shutIn) {
                    ASSERT_TRUE(lid.alive()) << bundle->name();
                    EXPECT_NE(lid->get<game::opencommode>(), nullptr) << bundle->name() << ": " << lid->name();
                    EXPECT_EQ(lid->transform().parent(), piece) << bundle->name() << ": " << lid->name();
                }
                break;
            }
        }
    }
    EXPECT_GE(inside, 2) << "bundles inside drawers and wardrobes";
}

TEST_P(MapDesign, hidesItsPageAtThreeSpotsOnFloorsAWalkFromTheStartReaches) {
    LoadedMap m(GetParam());
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr);
    const auto start = m.playerStartOnMesh();
    ASSERT_TRUE(start.has_value()) << "the player's start is off the navigation mesh";
    const auto* page = m.world.findObjectOfType<game::pageposition>();
    ASSERT_NE(page, nullptr) << "the map has no page";
    ASSERT_EQ(page->places.size(), 3u);
    for (const Vec3 at : page->places) {
        // lying on the floor (a centimetre above it) where the player stands over it to take it
        const auto why = unreachable(*mesh, *start, at, 0.3f, 0.25f, 0.25f);
        EXPECT_FALSE(why.has_value()) << "the page " << why.value_or("");
    }
}

TEST_P(MapDesign, placesTheExitTheEnemiesAndTheWaveOnTheWalkablePartOfTheMap) {
    LoadedMap m(GetParam());
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr);
    const auto start = m.playerStartOnMesh();
    ASSERT_TRUE(start.has_value()) << "the player's start is off the navigation mesh";
    const auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    const auto standsOnTheMesh = [&](const GameObject& o) { expectStandsOnTheMesh(*mesh, *start, o); };

    const GameObject* exit = m.world.findIncludingInactive("Exit");
    ASSERT_NE(exit, nullptr);
    standsOnTheMesh(*exit);

    // Her life shows under the clock: a hidden bar whose first child is the fill her AI sets.
    const GameObject* vornaLife = m.world.findIncludingInactive("VornaLife");
    ASSERT_NE(vornaLife, nullptr);
    EXPECT_FALSE(vornaLife->activeSelf());
    ASSERT_GT(vornaLife->transform().childCount(), 0u);
    EXPECT_NE(vornaLife->transform().child(0)->gameObject().get<platform::UiImage>(), nullptr);
    for (const auto* vorna : {&player->Vorna0, &player->Vorna1, &player->Vorna2, &player->Vorna3, &player->Vorna4}) {
        ASSERT_TRUE(vorna->alive()) << "the player places five Vornas";
        const auto* ai = (*vorna)->get<game::AI>();
        ASSERT_NE(ai, nullptr) << (*vorna)->name();
        EXPECT_EQ(ai->lifevorna.get(), vornaLife) << (*vorna)->name() << " fills the HUD's life bar";
        EXPECT_FALSE((*vorna)->activeSelf()) << (*vorna)->name() << " waits for the player's start";
        standsOnTheMesh(**vorna);
    }

    const GameObject* manager = m.world.find("NPC Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->get<kit::FactionRoster>(), nullptr);

    int zombies = 0;
    int robots = 0;
    for (const GameObject* o : m.world.allObjects()) {
        const auto* group = o->get<game::wave>();
        if (group == nullptr || group->money || o->get<game::WaveManager>() != nullptr) {
            continue;
        }
        for (const game::AI* npc : o->getAllInChildren<game::AI>(true)) {
            (group->robot ? robots : zombies) += 1;
            standsOnTheMesh(npc->gameObject());
        }
    }
    EXPECT_GT(zombies, 0) << "no zombie group";
    EXPECT_GT(robots, 0) << "no robot group";

    const auto* waves = m.world.findObjectOfType<game::WaveManager>();
    ASSERT_NE(waves, nullptr);
    ASSERT_FALSE(waves->NpcSpawners.empty());
    ASSERT_FALSE(waves->waves.empty());
    EXPECT_EQ(waves->waves[0].NpcCounts.size(), waves->NpcSpawners.size());
    EXPECT_EQ(waves->waves[0].NpcDelay.size(), waves->NpcSpawners.size());
    for (const auto& spawner : waves->NpcSpawners) {
        ASSERT_TRUE(spawner.alive());
        EXPECT_EQ(spawner->waveManager.get(), waves);
        standsOnTheMesh(spawner->gameObject());
    }
}

TEST_P(MapDesign, hidesTheKidAndTarvikAndWalksItsPatrolsOnTheWalkablePartOfTheMap) {
    LoadedMap m(GetParam());
    ASSERT_TRUE(m.loaded);
    const platform::nav::NavMesh* mesh = m.nav.mesh();
    ASSERT_NE(mesh, nullptr);
    const auto start = m.playerStartOnMesh();
    ASSERT_TRUE(start.has_value()) << "the player's start is off the navigation mesh";
    const auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    const auto standsOnTheMesh = [&](const GameObject& o) { expectStandsOnTheMesh(*mesh, *start, o); };

    // The kid: four hiding places, one picked as the level loads, each known to the escape zone by his feet.
    const auto* kids = m.world.findObjectOfType<game::kidposition>();
    ASSERT_NE(kids, nullptr) << "no kidposition";
    int picked = 0;
    for (const auto* kid : {&kids->kid, &kids->kid2, &kids->kid3, &kids->kid4}) {
        ASSERT_TRUE(kid->alive());
        picked += (*kid)->activeSelf() ? 1 : 0;
        EXPECT_NE((*kid)->get<game::AI>(), nullptr) << (*kid)->name();
        bool feet = false;
        for (const platform::Collider* c : (*kid)->getAllInChildren<platform::Collider>(true)) {
            feet = feet || c->gameObject().compareTag("kid1");
        }
        EXPECT_TRUE(feet) << (*kid)->name() << " has no collider the escape zone knows";
        standsOnTheMesh(**kid);
    }
    EXPECT_EQ(picked, 1);
    const auto* hint = m.world.findObjectOfType<game::kidinfo>();
    ASSERT_NE(hint, nullptr) << "no kidinfo";
    ASSERT_TRUE(hint->info.alive());
    ASSERT_TRUE(hint->signal.alive());
    EXPECT_FALSE(hint->info->activeSelf());
    EXPECT_FALSE(hint->signal->activeSelf());
    // The hint reads on the screen: lettering in the world over the spot hung over the head of the
    // player who walked in, mirrored from every side but one.
    EXPECT_EQ(hint->info->getInChildren<platform::TextMesh>(true), nullptr);
    const auto* hintText = hint->info->getInChildren<platform::UiText>(true);
    ASSERT_NE(hintText, nullptr) << "the kid's hint shows no text";
    EXPECT_EQ(hintText->text, "A KID IS LOST HERE. TAKE HIM TO THE GREEN LIGHT");
    standsOnTheMesh(hint->gameObject());
    const auto* escape = m.world.findObjectOfType<game::kidscape>();
    ASSERT_NE(escape, nullptr) << "no kidscape";
    standsOnTheMesh(escape->gameObject());

    const auto* tarvik = m.world.findObjectOfType<game::TarvikPosition>();
    ASSERT_NE(tarvik, nullptr) << "no TarvikPosition";
    ASSERT_GE(tarvik->Tarvik.size(), 2u);
    for (const auto& place : tarvik->Tarvik) {
        ASSERT_TRUE(place.alive());
        EXPECT_FALSE(place->activeSelf());
        standsOnTheMesh(*place);
    }

    // Patrols: some of the map's enemies walk a route of two waypoints or more, every one on the floor.
    int patrols = 0;
    for (const GameObject* o : m.world.allObjects()) {
        const auto* npc = o->get<game::AI>();
        if (const kit::PatrolRoute* route = npc != nullptr ? npc->waypointGroup.get() : nullptr) {
            ++patrols;
            EXPECT_GE(route->count(), 2) << o->name();
            for (int i = 0; i < route->count(); ++i) {
                ASSERT_NE(route->waypoint(i), nullptr);
                standsOnTheMesh(route->waypoint(i)->gameObject());
            }
        }
    }
    EXPECT_GE(patrols, 2) << "the map's enemies all stand watch";

    // The kick zone rides with the player; a football, where the map has one, lies on the floor.
    const auto* zone = m.world.findObjectOfType<game::detectsoccer>();
    ASSERT_NE(zone, nullptr) << "no kick zone";
    EXPECT_TRUE(zone->transform().isChildOf(player->transform()));
    if (const GameObject* ball = m.world.find("Football")) {
        standsOnTheMesh(*ball);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapDesign, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
