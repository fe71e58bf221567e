/*
 * Checks which meshes a view shows and which lamps light them, from small settings written as
 * JSON. A text goes through loaded to become a Visibility; viewFrom then makes a view from an eye,
 * the render settings and a pixel scale, and shows answers for a bounding sphere, its room and its
 * own draw distance. The distance tests pass kAnyRoom so that rooms play no part, while the room
 * tests before the last share kRooms and take a mesh's room from roomHolding. The last test loads
 * faulty settings and reads the warnings through a log subscription.
 */
#include "platform/render/Visibility.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/LightPick.hpp"
#include "platform/render/RenderSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace platform {
namespace {

// The text is the content of the "cull" settings, without that key around it. Malformed JSON makes
// parse throw, which fails the calling test. The parsed tree dies on return, so the Visibility
// handed back must not lean on it.
Visibility loaded(const char* cull) {
    const nlohmann::json j = nlohmann::json::parse(cull);
    Visibility v;
    v.load(&j);
    return v;
}

TEST(VisibilityDistanceTest, far_and_small_meshes_are_left_out_near_and_large_ones_kept) {
    // The eye at the origin; a mesh of `radius` whose centre is `away` metres ahead.
    struct Case {
        const char* what;
        const char* cull;
        bool fog;
        float fogEnd;
        float radius;
        float away;
        // The mesh's own distance; 0 means it has none, and the general settings decide.
        float drawDistance;
        bool shown;
    };
    // Distances count to the near side of the sphere, not its centre: with the fog's end at 80, a
    // radius of 1 at 81.5 starts at 80.5 and is hidden, while at 80.5 it starts at 79.5 and is
    // shown. The pixel cases work alike: a radius of 0.2 keeps its 2 pixels up to 20 m, so a
    // centre at 20.1 (near side 19.9) passes and one at 20.5 (near side 20.3) fails.
    const Case cases[] = {
        {"no settings: anything", "{}", false, 0, 0.1f, 900, 0, true},
        {"past the fog's end", "{}", true, 80, 1.0f, 81.5f, 0, false},
        {"reaching into the fog's end", "{}", true, 80, 1.0f, 80.5f, 0, true},
        {"the scene's distance over the fog's", R"({"distance": 40})", true, 80, 1.0f, 41.5f, 0, false},
        {"inside the scene's distance", R"({"distance": 40})", true, 80, 1.0f, 40.5f, 0, true},
        {"small under its pixels", R"({"detailPixels": 2})", false, 0, 0.2f, 20.5f, 0, false},
        {"small over its pixels", R"({"detailPixels": 2})", false, 0, 0.2f, 20.1f, 0, true},
        {"large at the same distance", R"({"detailPixels": 2})", false, 0, 2.0f, 20.5f, 0, true},
        {"its own distance over the pixels", R"({"detailPixels": 2})", false, 0, 0.2f, 30.0f, 40, true},
        {"its own distance nearer", R"({"detailPixels": 2})", false, 0, 2.0f, 30.0f, 10, false},
        {"its own distance never beyond the fog", "{}", true, 80, 1.0f, 90.0f, 200, false},
        {"the eye inside a mesh", R"({"detailPixels": 2})", false, 0, 0.5f, 0.2f, 0, true},
    };
    // 200 pixels a radian: a mesh's radius spans 2 pixels at 100 times its radius away.
    for (const Case& c : cases) {
        const Visibility v = loaded(c.cull);
        RenderSettings look;
        look.fog = c.fog;
        look.fogEnd = c.fogEnd;
        const ViewPoint from = v.viewFrom(Vec3{0.0f}, look, 200.0f);
        // kAnyRoom keeps the rooms out of the answer, so distance and size alone decide.
        EXPECT_EQ(v.shows(from, {{0.0f, 0.0f, c.away}, c.radius}, Visibility::kAnyRoom, c.drawDistance), c.shown)
            << c.what;
    }
}

// Three rooms in a row along x, each 4 m wide and a storey high: the hall opens into the kitchen
// through a doorway and onto the garden through its front door; the pantry behind the kitchen
// has no doorway the map lists, and the attic above has a window.
constexpr const char* kRooms = R"({"rooms": [
    {"name": "hall", "box": [0, 0, 0, 4, 3, 4], "sees": ["kitchen", "outside"]},
    {"name": "kitchen", "box": [4, 0, 0, 8, 3, 4]},
    {"name": "pantry", "box": [8, 0, 0, 12, 3, 4]},
    {"name": "attic", "box": [0, 3, 0, 12, 5, 4], "sees": ["outside"]}]})";

// With a radius of 0.3 m the sphere fits well inside a 4 m room, so its centre decides which room
// holds it.
BoundingSphere small(float x, float y, float z) {
    return {{x, y, z}, 0.3f};
}

TEST(VisibilityDistanceTest, a_zoomed_or_sharper_view_keeps_small_things_farther) {
    // The bundle's near side is 39.6 m away, so a radius of 0.4 m needs about 297 pixels a radian
    // to span 3 pixels. 360 lines at 65 degrees give about 283 and fall short; 720 lines give
    // about 565, and the narrow 16.9 degree view about 1212 from 360 lines.
    const Visibility v = loaded(R"({"detailPixels": 3})");
    const BoundingSphere bundle{{0.0f, 0.0f, 40.0f}, 0.4f};
    struct Case {
        const char* what;
        float height;
        float fieldOfView;
        bool shown;
    };
    for (const Case& c :
         {Case{"half of 720 lines at 65 degrees", 360, 65, false}, Case{"all 720 lines at 65 degrees", 720, 65, true},
          Case{"half of 720 lines through a 4x scope", 360, 16.9f, true},
          Case{"1080 lines at 90 degrees", 1080, 90, true}}) {
        const ViewPoint from =
            v.viewFrom(Vec3{0.0f}, RenderSettings{}, Visibility::pixelsPerRadian(c.height, c.fieldOfView));
        EXPECT_EQ(v.shows(from, bundle, Visibility::kAnyRoom, 0.0f), c.shown) << c.what;
    }
    // Half the lines over the tangent of half the angle: 360 / tan 45° = 360. Dividing the 720
    // lines by the angle in radians would give about 458 instead.
    EXPECT_NEAR(Visibility::pixelsPerRadian(720, 90), 360.0f, 1e-3f);
}

TEST(VisibilityRoomTest, a_room_shows_through_its_doorways_and_not_behind_a_closed_wall) {
    const Visibility v = loaded(kRooms);
    // Rooms are known by their index in the list, so the cases below make sense only if all four
    // were kept.
    ASSERT_EQ(v.rooms().size(), 4u);
    struct Case {
        const char* what;
        Vec3 eye;
        BoundingSphere mesh;
        bool shown;
    };
    // Sight works both ways although one room lists it: the kitchen names nobody, yet sees the
    // hall because the hall names it. It also goes one step and no further: kitchen to hall and
    // hall to garden do not add up to kitchen to garden. The long wall spans x from -0.2 to 12.2,
    // so no single room holds it and it shows from anywhere. The cupboard reaches 0.4 m into the
    // pantry but still counts as the kitchen's.
    const Case cases[] = {
        {"hall: its own chair", {1, 1.6f, 2}, small(3, 0.5f, 2), true},
        {"hall: the kitchen's table through the doorway", {1, 1.6f, 2}, small(6, 0.5f, 2), true},
        {"hall: the pantry's shelf behind the kitchen's wall", {1, 1.6f, 2}, small(10, 0.5f, 2), false},
        {"hall: the garden's bench through the front door", {1, 1.6f, 2}, small(1, 0.5f, -8), true},
        {"kitchen: the hall, as the hall sees it", {6, 1.6f, 2}, small(1, 0.5f, 2), true},
        {"kitchen: the garden, seen by no doorway of the kitchen", {6, 1.6f, 2}, small(1, 0.5f, -8), false},
        {"pantry: the kitchen next door", {10, 1.6f, 2}, small(6, 0.5f, 2), false},
        {"garden: the hall through the front door", {1, 1.6f, -8}, small(1, 0.5f, 2), true},
        {"garden: the attic's window", {1, 1.6f, -8}, small(2, 4, 2), true},
        {"garden: the pantry", {1, 1.6f, -8}, small(10, 0.5f, 2), false},
        {"pantry: a long wall through every room", {10, 1.6f, 2}, {{6, 1.5f, 0}, 6.2f}, true},
        {"pantry: a cupboard against the kitchen's wall", {10, 1.6f, 2}, {{7.7f, 1, 2}, 0.7f}, false},
    };
    for (const Case& c : cases) {
        // kRooms sets neither a distance nor detailPixels, so a pixel scale of 0 does no harm
        // here.
        const ViewPoint from = v.viewFrom(c.eye, RenderSettings{}, 0.0f);
        const int room = v.roomHolding(c.mesh);
        EXPECT_EQ(v.shows(from, c.mesh, room, 0.0f), c.shown) << c.what << " (mesh in room " << room << ")";
    }
}

TEST(VisibilityRoomTest, a_mesh_belongs_to_the_room_that_holds_it_give_or_take_the_slack) {
    const Visibility v = loaded(kRooms);
    struct Case {
        BoundingSphere bounds;
        int room;
    };
    // A sphere that pokes a little out of its room still belongs to it; one that reaches well into
    // a neighbour belongs to no single room. The second hall sphere with radius 1.5 reaches x =
    // 5.4, which is 1.4 m into the kitchen, and gets kAnyRoom.
    const Case cases[] = {
        {small(2, 1, 2), 0},
        {small(6, 1, 2), 1},
        {{{3.7f, 1, 2}, 0.6f}, 0},                    // pokes 0.3 m into the kitchen's wall
        {{{3.9f, 1, 2}, 1.5f}, Visibility::kAnyRoom}, // over the doorway between hall and kitchen
        {small(1, 0.5f, -8), Visibility::kOutside},
        {{{2, 1, -0.3f}, 0.8f}, Visibility::kAnyRoom}, // the front door, half in the garden
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v.roomHolding(c.bounds), c.room)
            << c.bounds.centre.x << ", " << c.bounds.centre.y << ", " << c.bounds.centre.z << " r " << c.bounds.radius;
    }
    // Unlike roomHolding, roomAt takes a point and so needs no slack: it lies in one box or
    // outside them.
    EXPECT_EQ(v.roomAt({2, 1, 2}), 0);
    EXPECT_EQ(v.roomAt({2, 4, 2}), 3);
    EXPECT_EQ(v.roomAt({2, 1, -2}), Visibility::kOutside);
    EXPECT_EQ(Visibility{}.roomHolding(small(2, 1, 2)), Visibility::kAnyRoom) << "no rooms: everything everywhere";
}

TEST(VisibilityRoomTest, a_lamp_lights_the_rooms_seen_from_its_own_and_not_those_behind_a_wall) {
    const Visibility v = loaded(kRooms);
    struct Case {
        const char* what;
        Vec3 lamp;
        BoundingSphere mesh;
        bool lit;
    };
    // The unlit meshes are as near to their lamps as the lit ones, all of the small ones under 4
    // m, so a false can come only from the rooms.
    const Case cases[] = {
        {"the hall's lamp on the hall's chair", {2, 2.8f, 2}, small(3, 0.5f, 2), true},
        {"the hall's lamp through the doorway on the kitchen's table", {2, 2.8f, 2}, small(5, 0.5f, 2), true},
        {"the kitchen's lamp through the wall on the pantry's shelf", {7, 2.8f, 2}, small(9, 0.5f, 2), false},
        {"the kitchen's lamp on a wall over every room", {7, 2.8f, 2}, {{6, 1.5f, 0}, 6.2f}, true},
        {"a garden lamp through the front door on the hall's chair", {1, 2.8f, -2}, small(1, 0.5f, 1), true},
        {"a garden lamp on the kitchen, which has no window", {5, 2.8f, -2}, small(5, 0.5f, 1), false},
        {"the hall's lamp on the garden's bench", {2, 2.8f, 0.5f}, small(2, 0.5f, -2), true},
    };
    for (const Case& c : cases) {
        // litFrom gives a mask of the rooms the lamp's own room sees; it travels with the lamp and
        // is matched against the mesh's roomBit in pickLights.
        const LightReach lamp{c.lamp, 6.0f, Vec3{1.0f}, v.litFrom(c.lamp)};
        std::array<std::uint8_t, kMaxDrawLights> chosen{};
        Vec3 folded{0.0f};
        const int n = pickLights(std::span<const LightReach>(&lamp, 1), c.mesh, 8, chosen, folded,
                                 Visibility::roomBit(v.roomHolding(c.mesh)));
        // One lamp goes in, so the count is 1 when it was picked and 0 when the mask kept it out.
        EXPECT_EQ(n == 1, c.lit) << c.what;
        EXPECT_EQ(folded, Vec3{0.0f}) << c.what << ": a light behind a wall adds nothing to the ambient either";
    }
    EXPECT_EQ(Visibility{}.litFrom({7, 2.8f, 2}), ~std::uint64_t{0}) << "no rooms: every light everywhere";
}

TEST(VisibilityRoomTest, bad_rooms_are_named_in_the_log_and_left_out) {
    std::vector<std::string> warnings;
    // Must be in place before loaded runs, since the warnings come during the load. It is declared
    // after the vector it fills, so it ends first.
    const log::Subscription listen([&](log::Level level, std::string_view text) {
        if (level == log::Level::warning) {
            warnings.emplace_back(text);
        }
    });
    const Visibility v = loaded(R"({"distance": "far", "rooms": [
        {"name": "hall", "box": [0, 0, 0, 4, 3, 4], "sees": ["kitchen", "cellar"]},
        {"name": "kitchen", "box": [4, 0, 0]},
        {"name": "outside", "box": [0, 0, 0, 1, 1, 1]},
        {"box": [0, 0, 0, 1, 1, 1]}]})");
    EXPECT_EQ(v.distance(), 0.0f);
    ASSERT_EQ(v.rooms().size(), 1u);
    // Also guards the fixed indexes below. The links are resolved after all rooms have been read:
    // the hall comes first, yet its complaints come last, and "kitchen" is unknown because that
    // room was dropped for its short box.
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[0].find("cull/distance"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("cull/rooms/1"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("cull/rooms/2"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find("cull/rooms/3"), std::string::npos) << warnings[3];
    EXPECT_NE(warnings[4].find("\"kitchen\""), std::string::npos) << warnings[4];
    EXPECT_NE(warnings[5].find("\"cellar\""), std::string::npos) << warnings[5];
}

} // namespace
} // namespace platform
