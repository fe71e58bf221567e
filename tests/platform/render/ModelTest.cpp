/*
 * Feeds a small generated glTF figure through the loader, then places it in scenes and plays its
 * clips, checking errors, poses and bindings along the way. The first tests hand packed bytes
 * straight to the loader, either whole or damaged in one place. The later ones share a fixture
 * that writes those bytes to a temporary content directory, loads a scene naming the model, and
 * advances the animation system by hand. A scene has to be loaded before bones or clips are looked
 * up, since placing the model is what creates them.
 */
#include "GlbBuilder.hpp"
#include "SceneData.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/render/GltfLoader.hpp"
#include "platform/render/ModelLibrary.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace platform {
namespace {

using test::GlbBuilder;
using ::testing::HasSubstr;

// The tolerance bounds each axis separately, not the distance between the points.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// Both inputs must be unit length for 1 to mean equal. The dot is the cosine of half the angle
// between the turns, so a slack of 1e-4 lets through a difference of about 1.6 degrees.
void expectSameTurn(Quat actual, Quat expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

// ---- the loader's errors -----------------------------------------------------------------

struct BrokenFile {
    // Becomes the last part of the test's name, so it must be unique in the list and hold just
    // letters, digits and underscores.
    const char* label;
    // Edits the JSON before it is packed; null for a case that damages the packed bytes instead.
    std::function<void(GlbBuilder&)> breakJson;
    /// Bytes cut from the end of the packed file.
    std::size_t cut = 0;
    // A part of the loader's error, matched as a substring.
    const char* message;
};

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

// Each case starts from a fresh figure that loads when untouched, so the refusal can be put down
// to the one change. The JSON edit has to come before packing and the cut after it.
TEST_P(BrokenFileTest, is_refused_with_what_is_wrong) {
    GlbBuilder b = test::testFigure();
    // Calling an empty std::function throws, and the truncated case has none.
    if (GetParam().breakJson) {
        GetParam().breakJson(b);
    }
    std::vector<std::uint8_t> bytes = b.glb();
    // The cut must not exceed the packed size, or the unsigned subtraction would wrap round to a
    // huge length.
    bytes.resize(bytes.size() - GetParam().cut);
    std::string error;
    EXPECT_EQ(loadGlb(bytes, "figure", error), nullptr);
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenFileTest,
    ::testing::Values(
        BrokenFile{"truncated", nullptr, 40, "not a readable glTF file"},
        BrokenFile{"missing_buffer", [](GlbBuilder& b) { b.json["bufferViews"][0]["buffer"] = 3; }, 0,
                   "buffer view 0 names buffer 3, which is missing"},
        BrokenFile{"accessor_out_of_range", [](GlbBuilder& b) { b.json["accessors"][0]["count"] = 400; }, 0,
                   "accessor 0 (400 elements) reaches past the end of buffer view 0"},
        BrokenFile{"skin_without_joints", [](GlbBuilder& b) { b.json["skins"][0]["joints"] = nlohmann::json::array(); },
                   0, "skin 0 \"Figure\": has no joints"},
        BrokenFile{"non_unit_rotation",
                   [](GlbBuilder& b) {
                       // The length is sqrt(0.5 * 0.5 + 0.5 * 0.5) = 0.707, the figure the message
                       // quotes.
                       b.json["nodes"][1]["rotation"] = {0, 0.5, 0, 0.5};
                   },
                   0, "node 1 \"Hips\": rotation is not a unit quaternion (length 0.707)"},
        BrokenFile{"index_out_of_range", [](GlbBuilder& b) { b.json["meshes"][0]["primitives"][0]["indices"] = 0; }, 0,
                   "mesh 0 \"Body\" primitive 0 indices: accessor 0 has 3 components an element, expected 1"},
        BrokenFile{"joint_the_skin_lacks",
                   [](GlbBuilder& b) {
                       // With one joint left, index 0 is the last valid one, so vertices bound to
                       // joint 1 now point past the list.
                       b.json["skins"][0]["joints"] = {1};
                       // The matrices were written for the longer joint list. glTF lets a skin
                       // leave them out, so removing them keeps the rest of the skin consistent
                       // and leaves the vertex's joint as the error to find.
                       b.json["skins"][0].erase("inverseBindMatrices");
                   },
                   0, "a vertex names joint 1 of a skin with 1"},
        BrokenFile{"child_with_two_parents", [](GlbBuilder& b) { b.json["nodes"][2]["children"] = {3}; }, 0,
                   "child 3 already has a parent"},
        BrokenFile{"missing_target_node",
                   [](GlbBuilder& b) { b.json["animations"][0]["channels"][0]["target"]["node"] = 99; }, 0,
                   "animation \"wave\" channel 0: target node 99 does not exist"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.label); });

// ---- the figure as loaded ----------------------------------------------------------------

class FigureTest : public ::testing::Test {
protected:
    FigureTest() {
        // An ASSERT_ macro returns from the function and cannot be used in a constructor, so a
        // failed load is recorded with the loader's message by EXPECT_NE.
        std::string error;
        model = loadGlb(test::testFigure().glb(), "figure", error);
        EXPECT_NE(model, nullptr) << error;
    }
    std::shared_ptr<const ModelData> model;
};

// Going from glTF's frame to the engine's mirrors X, and a mirror also reverses the winding of
// each triangle. Node positions show the first half of the conversion by their sign; the index
// order shows the second half through the cross product.
TEST_F(FigureTest, left_stays_left_and_triangles_face_out_in_the_engine_frame) {
    // The figure faces +Z in both frames; its left hand is glTF's +X and the engine's -X.
    const ModelNode& left = model->nodes[static_cast<std::size_t>(model->findNode("Hand.L"))];
    const ModelNode& right = model->nodes[static_cast<std::size_t>(model->findNode("Hand.R"))];
    EXPECT_LT(left.position.x, 0.0f);
    EXPECT_GT(right.position.x, 0.0f);
    const Mesh& body = *model->meshes[0].primitives[0].mesh;
    // Nine indices are three triangles, which the loop below takes three at a time.
    ASSERT_EQ(body.indices.size(), 9u);
    for (std::size_t i = 0; i < body.indices.size(); i += 3) {
        const Vec3 a = body.positions[body.indices[i]];
        const Vec3 b = body.positions[body.indices[i + 1]];
        const Vec3 c = body.positions[body.indices[i + 2]];
        // The triangles were made facing the figure's front (+Z); their normals say so too.
        const Vec3 outward = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so just its sign is tested. Had
        // the positions been mirrored without swapping the index order, z would be negative here.
        EXPECT_GT(outward.z, 0.0f) << "triangle " << i / 3;
        EXPECT_GT(body.normals[body.indices[i]].z, 0.99f);
    }
    // The path runs from the top node down, joined by slashes, the same form that Transform::find
    // takes in the placed tests.
    EXPECT_EQ(model->pathOf(model->findNode("Hand.R")), "Armature/Hips/Hand.R");
}

TEST_F(FigureTest, clips_keep_their_names_lengths_and_interpolation) {
    ASSERT_EQ(model->clips.size(), 3u);
    EXPECT_EQ(model->clips[0]->name, "wave");
    EXPECT_FLOAT_EQ(model->clips[0]->length, 1.0f);
    EXPECT_EQ(model->clips[2]->name, "blink");
    // The step flag is kept per track; a_step_keys test further down shows its effect on a pose.
    EXPECT_TRUE(model->clips[2]->tracks[0].translation.step);
}

// ---- placed in a scene -------------------------------------------------------------------

class PlacedFigureTest : public ::testing::Test {
protected:
    // The component types are registered before any scene is read, because the content library
    // looks them up by name. The model file is written once here and each test supplies its own
    // scene.
    PlacedFigureTest() {
        registerRenderTypes(types);
        registerAnimTypes(types);
        world.addSystem(std::make_unique<RenderSystem>());
        animation = &world.addSystem(std::make_unique<AnimationSystem>());
        // Clears anything left in a directory of the same name, so a test sees just the files it
        // writes.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "models");
        const std::vector<std::uint8_t> bytes = test::testFigure().glb();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before a test loads it.
        std::ofstream(root / "models" / "figure.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~PlacedFigureTest() override { std::filesystem::remove_all(root); }

    // Writes the scene over the previous one and loads it through a new library, so one test can
    // load several scenes in turn. The result is the loader's success, with its message in error
    // when a pointer is given.
    bool load(const std::string& json, std::string* error = nullptr) {
        std::ofstream(root / "scenes" / "S.json") << json;
        ContentLibrary library(root, types);
        // The callback captures the fixture, which outlives the library local to this function.
        library.setModelPlacer([this](World& w, GameObject& holder, const std::string& name, std::string& e) {
            return models.place(w, holder, name, e);
        });
        return test::loadSceneFile(world, library, "S", error);
    }
    // The holder stands at x = 10 so that a mix-up of local and world positions shows in the
    // numbers.
    bool loadFigure() {
        return load(R"({"objects": [{"id": "npc", "name": "Npc", "model": "figure",
                          "transform": {"position": [10, 0, 0]}}]})");
    }
    // The path starts below the Npc object, as in "Armature/Hips", and needs a loaded scene.
    Transform& bone(const std::string& path) {
        Transform* t = world.find("Npc")->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    Animation& clips() { return *world.find("Npc")->get<Animation>(); }
    // Advances the animation system alone, not the whole world. Rounding the quotient keeps 0.45 /
    // 0.05 at nine steps even if float division lands a hair below 9, where a plain cast would
    // give eight.
    void step(float seconds) {
        // Fixed steps of 0.05 s: the same poses on every run.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05f)); ++i) {
            animation->advance(0.05f);
        }
    }

    // Declared before the world, which is given its address; members are destroyed in reverse
    // order, so the registry outlives the world.
    TypeRegistry types;
    World world{WorldConfig{1, &types, nullptr}};
    // Owned by the world; valid as long as the world is.
    AnimationSystem* animation = nullptr;
    // The process id and test name keep test processes running side by side out of each other's
    // files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("escapade-model-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from root, so it has to be declared after it.
    ModelLibrary models{root / "models"};
};

TEST_F(PlacedFigureTest, a_model_becomes_child_objects_named_as_its_nodes) {
    ASSERT_TRUE(load(R"({"objects": [
        {"id": "npc", "name": "Npc", "model": "figure"},
        {"name": "Gun", "parent": "npc", "components": [{"type": "MeshRenderer"}]},
        {"name": "Aim", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]})"));
    GameObject* npc = world.find("Npc");
    ASSERT_NE(npc, nullptr);
    EXPECT_NE(npc->transform().find("Armature/Hips/Hand.R"), nullptr);
    auto* skin = npc->transform().find("Armature/Body")->gameObject().get<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    // The bones follow the skin's joint order, which vertices index into: 1 is the left hand here,
    // and the copy test finds the right hand at 2.
    ASSERT_EQ(skin->bones.size(), 3u);
    EXPECT_EQ(skin->bones[1].get(), npc->transform().find("Armature/Hips/Hand.L"));
    EXPECT_EQ(skin->materials.size(), 1u);
    // The base colour stored in the model file arrives under the material's "_Color" property.
    EXPECT_FLOAT_EQ(skin->materials[0].getColor("_Color").r, 0.8f);
    ASSERT_NE(npc->get<Animation>(), nullptr);
    EXPECT_TRUE(npc->get<Animation>()->hasState("wave"));
    EXPECT_TRUE(npc->get<Animation>()->hasState("blink"));
}

// The scene puts a sound object ahead of the bad one. Its absence afterwards shows that a failure
// part way through takes back what was already made.
TEST_F(PlacedFigureTest, a_bad_model_is_a_load_error_naming_the_file_and_leaves_nothing) {
    // The text opens with the four letters that mark a binary glTF file, so a check of those alone
    // would not refuse it.
    std::ofstream(root / "models" / "broken.glb") << "glTF but not really";
    struct Case {
        const char* model;
        const char* message;
    };
    // The three cases fail at different points: a file with bad content, a file that is not there,
    // and a name that is a path leading out of the models directory.
    for (const Case c : {Case{"broken", "broken.glb): not a readable glTF file"},
                         Case{"absent", "absent.glb): cannot be read"}, Case{"../figure", "a model name is letters"}}) {
        std::string error;
        EXPECT_FALSE(
            load(std::string(R"({"objects": [{"name": "Before"}, {"name": "Npc", "model": ")") + c.model + R"("}]})",
                 &error));
        EXPECT_THAT(error, HasSubstr(c.message));
        // The index counts from zero, so this points at the second object, Npc.
        EXPECT_THAT(error, HasSubstr("/objects/1/model"));
        EXPECT_EQ(world.find("Before"), nullptr);
        EXPECT_EQ(world.find("Npc"), nullptr);
    }
}

TEST_F(PlacedFigureTest, a_scene_clip_of_the_same_name_keeps_its_wrap_and_events_and_takes_the_keys) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "Npc", "model": "figure", "components": [
        {"type": "Animation", "clip": "wave", "clips": [{"name": "wave", "length": 5, "wrap": "loop"}]}]}]})"));
    Animation& a = clips();
    ASSERT_NE(a.state("wave"), nullptr);
    // The length is the file's 1 s, not the 5 s written in the scene.
    EXPECT_FLOAT_EQ(a.state("wave")->length, 1.0f);
    EXPECT_EQ(a.state("wave")->wrapMode, WrapMode::loop);
    EXPECT_TRUE(a.isPlaying("wave"));
    // Looping a 1 s clip for 1.5 s comes to 0.5 s into the second round, where the hips are
    // half-way up from 1 m to 2 m. Without the scene's loop setting the clip would be past its
    // end.
    step(1.5f);
    expectNear(bone("Armature/Hips").localPosition(), {0, 1.5f, 0});
}

TEST_F(PlacedFigureTest, a_known_bone_has_its_known_pose_after_a_known_time) {
    ASSERT_TRUE(loadFigure());
    ASSERT_TRUE(clips().play("wave"));
    step(0.5f);
    Transform& hips = bone("Armature/Hips");
    expectNear(hips.localPosition(), {0, 1.5f, 0});
    // Half of a quarter turn about +Y in glTF's frame; mirrored, it turns the other way.
    expectSameTurn(hips.localRotation(), angleAxis(-45.0f, kWorldUp));
    // The left hand rides on the hips: 0.5 m to the figure's left (-X), turned with them so it
    // swings back, as it does in the file's own frame.
    const Vec3 hand = bone("Armature/Hips/Hand.L").position();
    // The sum is the holder's position, the hips' height and the hand's offset turned with the
    // hips. Turning (-0.5, 0.5, 0) by -45 degrees gives about (-0.354, 0.5, -0.354), so the hand
    // ends near (9.646, 2, -0.354).
    expectNear(hand, Vec3{10, 0, 0} + Vec3{0, 1.5f, 0} + angleAxis(-45.0f, kWorldUp) * Vec3{-0.5f, 0.5f, 0});
    // A turn in the wrong direction would put the hand at about +0.354 instead.
    EXPECT_LT(hand.z, -0.3f);
}

// The two samples, at 0.45 s and 0.55 s, lie either side of a key. Linear interpolation would give
// heights between 0.5 and 1.5, while a step track shows the old value in full and then the new
// one.
TEST_F(PlacedFigureTest, step_keys_hold_until_the_next_key) {
    ASSERT_TRUE(loadFigure());
    ASSERT_TRUE(clips().play("blink"));
    step(0.45f);
    EXPECT_NEAR(bone("Armature/Hips/Hand.R").localPosition().y, 0.5f, 1e-5f);
    step(0.1f);
    EXPECT_NEAR(bone("Armature/Hips/Hand.R").localPosition().y, 1.5f, 1e-5f);
}

// The wave clip leaves the hips raised and turned, and reach has no keys for them. One step after
// the switch they must be back at rest, not stuck where wave left them.
TEST_F(PlacedFigureTest, bones_no_playing_clip_keys_go_back_to_rest) {
    ASSERT_TRUE(loadFigure());
    clips().play("wave");
    step(1.0f);
    clips().play("reach");
    step(0.05f);
    expectNear(bone("Armature/Hips").localPosition(), {0, 1, 0});
    expectSameTurn(bone("Armature/Hips").localRotation(), Quat{1, 0, 0, 0});
}

struct BlendCase {
    const char* label;
    float waveWeight;
    float reachWeight;
    // 0 puts reach on wave's layer, where they share the weight; 1 puts it above.
    int reachLayer;
    /// Hips height and left-hand forward offset expected at 0.5 s into both clips.
    float hipsY;
    // At full weight reach brings the hand 0.5 m forward at this time.
    float handZ;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BlendTest : public PlacedFigureTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, weights_and_layers_share_each_bone) {
    ASSERT_TRUE(loadFigure());
    const BlendCase& c = GetParam();
    Animation& a = clips();
    // Layers are set before play, because stopSameLayer goes by the layers to decide what to stop.
    a.state("wave")->layer = 0;
    a.state("reach")->layer = c.reachLayer;
    a.play("wave");
    a.play("reach", PlayMode::stopSameLayer);
    // On a shared layer, starting reach has just stopped wave. Enabling wave again directly runs
    // both from the same time, since no step has passed yet.
    if (c.reachLayer == 0) {
        a.state("wave")->enabled = true; // two clips on one layer
    }
    // Weights are set after both play calls, so the step below sees exactly these values.
    a.state("wave")->weight = c.waveWeight;
    a.state("reach")->weight = c.reachWeight;
    step(0.5f);
    EXPECT_NEAR(bone("Armature/Hips").localPosition().y, c.hipsY, 1e-4f);
    EXPECT_NEAR(bone("Armature/Hips/Hand.L").localPosition().z, c.handZ, 1e-4f);
}

// At 0.5 s wave alone lifts the hips from 1 m to 1.5 m and reach alone moves the hand 0.5 m. At
// half weight each, that is 1 + 0.5 * 0.5 = 1.25 and 0.5 * 0.5 = 0.25. At a quarter on the upper
// layer the hand gets 0.25 * 0.5 = 0.125, while the hips keep 1.5 because reach does not key them.
INSTANTIATE_TEST_SUITE_P(
    Animation, BlendTest,
    ::testing::Values(
        // One layer, half and half: each clip moves its bone half as far; the rest pose fills in.
        BlendCase{"same_layer_halves", 0.5f, 0.5f, 0, 1.25f, 0.25f},
        // Weights past 1 on a layer are scaled down to share it: 0.75 and 0.75 give a half each.
        BlendCase{"same_layer_scaled", 0.75f, 0.75f, 0, 1.25f, 0.25f},
        // A full upper layer owns the bones it keys; the base still moves the others.
        BlendCase{"upper_layer_full", 1.0f, 1.0f, 1, 1.5f, 0.5f},
        // A quarter-weight upper layer leaves three quarters to the layer below (rest for the hand).
        BlendCase{"upper_layer_quarter", 1.0f, 0.25f, 1, 1.5f, 0.125f}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.label); });

TEST_F(PlacedFigureTest, a_mixing_transform_limits_a_layer_to_part_of_the_body) {
    ASSERT_TRUE(loadFigure());
    Animation& a = clips();
    a.state("wave")->layer = 1;
    // The path is relative to the object that holds the Animation, like the paths given to bone().
    a.state("wave")->addMixingTransform("Armature/Hips/Hand.L");
    a.play("wave");
    step(0.5f);
    // The hips are outside the mask: rest, though the clip keys them.
    expectNear(bone("Armature/Hips").localPosition(), {0, 1, 0});
}

TEST_F(PlacedFigureTest, a_cross_fade_moves_the_pose_from_one_clip_to_the_other) {
    ASSERT_TRUE(loadFigure());
    Animation& a = clips();
    // Holds wave on its last pose once its 1 s is over, so the fade has a steady 2 m to start
    // from.
    a.setWrapMode(WrapMode::clampForever);
    a.play("wave");
    step(1.0f);
    a.crossFade("reach", 0.5f);
    step(0.25f);
    // Half-way through the fade: the hips between wave's end (2 m) and rest (1 m).
    EXPECT_NEAR(bone("Armature/Hips").localPosition().y, 1.5f, 1e-3f);
    // This brings the total to 0.75 s, past the 0.5 s fade. By then wave has no share left and
    // must have stopped by itself.
    step(0.5f);
    EXPECT_NEAR(bone("Armature/Hips").localPosition().y, 1.0f, 1e-4f);
    EXPECT_FALSE(a.isPlaying("wave"));
}

TEST_F(PlacedFigureTest, an_attachment_and_the_skin_follow_their_bone) {
    ASSERT_TRUE(load(R"({"objects": [
        {"id": "npc", "name": "Npc", "model": "figure", "transform": {"position": [10, 0, 0]}},
        {"name": "Gun", "parent": "npc", "components": [{"type": "MeshRenderer"}]}]})"));
    GameObject& gun = *world.find("Npc/Gun");
    Transform& hand = bone("Armature/Hips/Hand.R");
    gun.transform().setParent(&hand, false);
    // Set after the re-parenting, so that the 0.2 m counts from the hand.
    gun.transform().setLocalPosition({0, 0, 0.2f});
    clips().play("wave");
    step(0.5f);
    expectNear(gun.transform().position(), hand.transformPoint({0, 0, 0.2f}));
    // Repeats the check with numbers that do not come from the hand's own transform. The hand's
    // offset (0.5, 0.5, 0) and the gun's 0.2 m turn together with the hips, which puts the gun
    // near (10.212, 2, 0.495).
    expectNear(gun.transform().position(), Vec3{10, 1.5f, 0} + angleAxis(-45.0f, kWorldUp) * Vec3{0.5f, 0.5f, 0.2f});
    // The skin's right-hand triangle (vertices 6-8) moved with the bone as the GPU would move it.
    const auto& skin = *world.find("Npc")->transform().find("Armature/Body")->gameObject().get<SkinnedMeshRenderer>();
    const Vec3 rest = skin.modelMesh()->primitives[0].mesh->positions[8];
    // Subtracting the hand's rest position, 1 m of hips plus its own (0.5, 0.5, 0), puts the
    // vertex in the hand's space, as an inverse bind matrix would. The plain subtraction is enough
    // because the hand has no turn at rest.
    expectNear(skin.skinnedPosition(0, 8), hand.transformPoint(rest - Vec3{0.5f, 1.5f, 0}));
}

// Gun is listed before the npc it hangs from, so the parent can be found only once the whole list,
// model nodes included, exists. The first part of the parent is an object's id and the rest is a
// path of names below it.
TEST_F(PlacedFigureTest, scene_data_parents_an_object_to_a_bone_by_its_path_and_it_follows_the_bone) {
    ASSERT_TRUE(load(R"({"objects": [
        {"id": "gun", "name": "Gun", "parent": "npc/Armature/Hips/Hand.R", "transform": {"position": [0, 0, 0.2]},
         "components": [{"type": "MeshRenderer"}]},
        {"id": "npc", "name": "Npc", "model": "figure", "transform": {"position": [10, 0, 0]}},
        {"name": "Holder", "parent": "npc"}]})"));
    Transform& hand = bone("Armature/Hips/Hand.R");
    GameObject* gun = world.find("Npc/Armature/Hips/Hand.R/Gun");
    ASSERT_NE(gun, nullptr);
    // Plain children of the holder still come before the model's nodes.
    EXPECT_EQ(world.find("Npc")->transform().child(0)->gameObject().name(), "Holder");
    clips().play("wave");
    step(0.5f);
    expectNear(gun->transform().position(), hand.transformPoint({0, 0, 0.2f}));
}

TEST_F(PlacedFigureTest, a_parent_path_that_leads_nowhere_is_a_load_error_naming_it) {
    struct Case {
        const char* parent;
        const char* message;
    };
    // The first case has a real object but no such node under it; the second fails already at the
    // id. The messages tell the two apart.
    for (const Case c : {Case{"npc/Armature/Hips/Tail", R"(object "npc" has nothing at "Armature/Hips/Tail")"},
                         Case{"nobody/Hand", R"(no object with id "nobody")"}}) {
        std::string error;
        EXPECT_FALSE(load(std::string(R"({"objects": [{"id": "npc", "name": "Npc", "model": "figure"},
                                                     {"name": "Gun", "parent": ")") +
                              c.parent + R"("}]})",
                          &error));
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_THAT(error, HasSubstr("/objects/1/parent"));
        // Npc itself was valid, yet it must go with the failed scene.
        EXPECT_EQ(world.find("Npc"), nullptr);
    }
}

TEST_F(PlacedFigureTest, placed_models_copy_with_their_clips_and_bones) {
    ASSERT_TRUE(loadFigure());
    GameObject& copy = world.instantiate(*world.find("Npc"));
    auto* skin = copy.transform().find("Armature/Body")->gameObject().get<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    // A copied skin has to point at the copy's own bones; left on the original's, it would move
    // with the wrong figure.
    EXPECT_EQ(skin->bones[2].get(), copy.transform().find("Armature/Hips/Hand.R"));
    EXPECT_NE(skin->modelMesh(), nullptr);
    ASSERT_TRUE(copy.get<Animation>()->play("wave"));
    step(0.5f);
    EXPECT_NEAR(copy.transform().find("Armature/Hips")->localPosition().y, 1.5f, 1e-4f);
    // Only the copy was told to play, so the original's hips stay at their rest height.
    EXPECT_NEAR(bone("Armature/Hips").localPosition().y, 1.0f, 1e-4f);
}

} // namespace
} // namespace platform
