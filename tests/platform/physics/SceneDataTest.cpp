// Colliders and bodies declared in scene files: what loads, what the loader refuses, and the layer
// collision matrix across a scene change.

#include "SceneData.hpp"
#include "SceneFixture.hpp"

#include "platform/data/Content.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform::scene_physics_test {
namespace {

using ::testing::HasSubstr;

// Gives each test its own content directory and a world that loads scenes from it. Tests write
// JSON with writeScene(), load it by name and then run frames with steps(). The order of the
// members matters: the world takes the address of the type registry, and the library takes both
// the root path and the registry, so those two must be built before their users and outlive them.
// The physics system belongs to the world; the fixture keeps only a reference.
class SceneData : public ::testing::Test {
protected:
    SceneData() {
        registerPhysicsTypes(types);
        // An earlier run that ended early can have left a directory of the same name, and its
        // scenes must not leak into this test.
        std::filesystem::remove_all(root);
        // The name of a parameterised test contains a slash, which makes the root two levels deep,
        // so the parent directories have to be created too.
        std::filesystem::create_directories(root / "scenes");
        // Equal to the frame length used in steps(), so that each frame runs one fixed step.
        world.clock().setFixedDeltaTime(1.0f / 50.0f);
        // Lets the world find scenes by name for loadSceneNow(), which the layer matrix test uses
        // instead of load().
        world.scenes().setLoader(library.sceneLoader());
    }
    ~SceneData() override { std::filesystem::remove_all(root); }

    void writeScene(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load can read it.
        std::ofstream(root / "scenes" / (name + ".json")) << json;
    }
    bool load(const std::string& name, std::string* error = nullptr) {
        return ::platform::test::loadSceneFile(world, library, name, error);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.step(1.0f / 50.0f);
        }
    }

    // Static because it initialises a member while the fixture is still being built. The process
    // id and the test name keep tests that run at the same time in different directories.
    // GoogleTest knows a current test only while one runs, which includes the fixture's
    // construction.
    static std::filesystem::path makeRoot() {
        return std::filesystem::temp_directory_path() /
               ("escapade-physics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    TypeRegistry types;
    std::filesystem::path root = makeRoot();
    World world{WorldConfig{1, &types, nullptr}};
    PhysicsSystem& physics = world.addSystem(std::make_unique<PhysicsSystem>());
    ContentLibrary library{root, types};
};

// The floor and the falling crate of docs/scene-format.md.
constexpr const char* kDropScene = R"({"objects": [
    {"id": "floor", "name": "Floor", "layer": 3, "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [20, 1, 20], "walkable": true}]},
    {"id": "crate", "name": "Crate", "layer": 5, "transform": {"position": [0, 4, 0]},
     "components": [
       {"type": "Rigidbody", "mass": 2, "drag": 0.1, "freezeRotationX": true, "freezeRotationZ": true},
       {"type": "BoxCollider", "size": [1, 1, 1]}]},
    {"id": "lid", "name": "Lid", "parent": "crate", "layer": 5, "transform": {"position": [0, 0.6, 0]},
     "components": [{"type": "CapsuleCollider", "radius": 0.1, "height": 1, "direction": 0}]},
    {"id": "zone", "name": "Zone", "transform": {"position": [8, 1, 0]},
     "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]}
]})";

TEST_F(SceneData, a_scene_declares_colliders_and_bodies_and_the_crate_lands_on_the_floor) {
    writeScene("Drop", kDropScene);
    std::string error;
    // A failed load ends the test here, since the lines below dereference objects that only the
    // scene provides.
    ASSERT_TRUE(load("Drop", &error)) << error;
    GameObject* crate = world.find("Crate");
    ASSERT_NE(crate, nullptr);
    Rigidbody* body = crate->get<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 2.0f);
    EXPECT_TRUE(body->constraints().freezeRotation.x);
    // The scene leaves freezeRotationY out, so this checks the default next to the two axes that
    // are set.
    EXPECT_FALSE(body->constraints().freezeRotation.y);
    EXPECT_TRUE(world.find("Floor")->get<BoxCollider>()->walkable());
    EXPECT_TRUE(world.find("Zone")->get<SphereCollider>()->isTrigger());
    CapsuleCollider* lid = world.find("Crate/Lid")->get<CapsuleCollider>();
    EXPECT_EQ(lid->direction(), 0);
    EXPECT_EQ(lid->attachedRigidbody(), body) << "the body comes first and takes its child's collider";

    steps(250);
    // The floor's centre at -0.5 and height of 1 put its top at 0, so the 1 m crate rests with its
    // centre at 0.5.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

TEST_F(SceneData, the_layer_collision_matrix_survives_a_scene_change) {
    writeScene("Drop", kDropScene);
    writeScene("Empty", R"({"objects": []})");
    // The pair is ignored while the empty scene is loaded, so the setting has to outlive the
    // change to "Drop", whose floor is on layer 3 and crate on layer 5.
    ASSERT_TRUE(world.loadSceneNow("Empty"));
    physics.ignoreLayerCollision(3, 5);
    ASSERT_TRUE(world.loadSceneNow("Drop"));
    // Asked with the layers swapped, because the matrix is symmetric.
    EXPECT_TRUE(physics.isLayerCollisionIgnored(5, 3));
    steps(100);
    // The crate starts at 4 and would stop at 0.5 if the layers still collided, so -5 can only be
    // reached through the floor.
    EXPECT_LT(world.find("Crate")->transform().position().y, -5.0f) << "the crate falls through the floor";
}

// The counterpart of the refused dynamic body with mass 0: the same mass is accepted once
// isKinematic is set. The id checked at the end shows that the physics world took the body too,
// not just the loader.
TEST_F(SceneData, a_kinematic_body_needs_no_mass) {
    writeScene("Lift", R"({"objects": [{"name": "Lift", "components": [
        {"type": "Rigidbody", "isKinematic": true, "mass": 0}, {"type": "BoxCollider"}]}]})");
    std::string error;
    EXPECT_TRUE(load("Lift", &error)) << error;
    EXPECT_NE(world.find("Lift")->get<Rigidbody>()->physicsId(), physics::BodyId{});
}

// One scene object the loader must reject. The name becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores. The object is the JSON of a single object
// called "Crate", and the message is a part of the expected error.
struct RefusedCase {
    const char* name;
    const char* object;
    const char* message;
};

// GoogleTest finds this through the parameter's namespace and prints the case name on a failure;
// without it, it would dump the struct's bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedData : public SceneData, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedData, is_refused_by_the_loader_naming_the_file_and_the_object) {
    // A valid floor comes before the bad object, so the loader has already accepted something by
    // the time it fails. That gives the object count at the end its meaning: the floor must be
    // gone as well.
    writeScene("Bad", std::string(R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]},)") +
                          GetParam().object + "]}");
    const std::size_t before = world.allObjects().size();
    std::string error;
    EXPECT_FALSE(load("Bad", &error));
    EXPECT_THAT(error, HasSubstr("Bad.json"));
    EXPECT_THAT(error, HasSubstr("object \"Crate\""));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
    EXPECT_EQ(world.allObjects().size(), before) << "nothing of the scene stays";
}

// Each case breaks one rule and leaves the rest of the object valid, so the message can only come
// from that rule. The position 1e39 fits a double but exceeds the largest float, about 3.4e38, so
// it is refused as a number out of range, with the path of the value, and not by the collider's
// own check. The direction 3 is the first value past the valid 0 to 2. The lambda at the end names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, RefusedData,
    ::testing::Values(
        RefusedCase{"a_box_of_zero_size",
                    R"({"name": "Crate", "components": [{"type": "BoxCollider", "size": [0, 1, 1]}]})",
                    "BoxCollider: size must be positive"},
        RefusedCase{"a_box_of_negative_size",
                    R"({"name": "Crate", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]})",
                    "size must be positive"},
        RefusedCase{"a_sphere_without_radius",
                    R"({"name": "Crate", "components": [{"type": "SphereCollider", "radius": 0}]})",
                    "SphereCollider: radius must be positive"},
        RefusedCase{"a_capsule_of_negative_height",
                    R"({"name": "Crate", "components": [{"type": "CapsuleCollider", "height": -1}]})",
                    "CapsuleCollider: height must be positive"},
        RefusedCase{"a_capsule_along_no_axis",
                    R"({"name": "Crate", "components": [{"type": "CapsuleCollider", "direction": 3}]})",
                    "direction must be 0 (x), 1 (y) or 2 (z)"},
        RefusedCase{"a_dynamic_body_without_mass",
                    R"({"name": "Crate", "components": [{"type": "Rigidbody", "mass": 0}]})",
                    "Rigidbody: mass must be positive"},
        RefusedCase{"a_body_with_negative_drag",
                    R"({"name": "Crate", "components": [{"type": "Rigidbody", "drag": -1}]})",
                    "drag must be finite and at least 0"},
        RefusedCase{"a_collider_at_an_infinite_position",
                    R"({"name": "Crate", "transform": {"position": [1e39, 0, 0]},
                        "components": [{"type": "BoxCollider"}]})",
                    "transform/position/0: object \"Crate\": expected a number from"},
        RefusedCase{
            "a_collider_flattened_to_zero_scale",
            R"({"name": "Crate", "transform": {"scale": [1, 0, 1]}, "components": [{"type": "SphereCollider"}]})",
            "scale must be finite and non-zero"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform::scene_physics_test
