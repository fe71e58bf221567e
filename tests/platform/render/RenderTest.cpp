/*
 * Tests the render module through the data it produces: generated meshes and textures, the lists
 * of renderers, lights and image steps, camera projection, particles, and what scene files set.
 * The mesh and texture tests stand alone. The others share a fixture that puts a RenderSystem in a
 * world and builds objects in code, and a second fixture on top of it loads scenes from a
 * temporary directory. Component types are registered before anything uses them, and the world is
 * stepped by hand where time matters.
 */
#include "SceneData.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/RenderImage.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace platform {
namespace {

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveKind> {};

// The winding of the indices and the stored normals are made separately, so they can disagree. The
// test compares the face direction from the winding with the normals at its corners.
TEST_P(PrimitiveTest, triangles_face_outwards_and_normals_are_unit_length) {
    const Mesh m = makePrimitive(GetParam());
    // Without this an empty mesh would pass, as the loops below would not run.
    ASSERT_GT(m.triangleCount(), 0u);
    // One index reads position, normal and texture coordinate alike, so the three arrays must be
    // equally long.
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.positions.size(), m.uvs.size());
    for (const Vec3& n : m.normals) {
        EXPECT_NEAR(magnitude(n), 1.0f, 1e-4f);
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        const Vec3 b = m.positions[m.indices[i + 1]];
        const Vec3 c = m.positions[m.indices[i + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        // A triangle with no area has a zero cross product, and its dot product could not be above
        // 0. The limit is on the squared length, so it stands for a length of 1e-6.
        if (sqrMagnitude(face) < 1e-12f) {
            continue; // the sphere's poles have degenerate slivers
        }
        // The sum is not divided by three because just the sign of the dot product is used.
        const Vec3 normal = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest,
                         ::testing::Values(PrimitiveKind::cube, PrimitiveKind::sphere, PrimitiveKind::capsule,
                                           PrimitiveKind::cylinder, PrimitiveKind::plane, PrimitiveKind::quad),
                         [](const auto& info) { return std::string(primitiveName(info.param)); });

TEST(PrimitiveSizeTest, primitives_have_the_usual_unit_sizes) {
    struct Case {
        PrimitiveKind kind;
        Vec3 extent;
    };
    // Capsule and cylinder are 2 units tall, the plane lies flat in XZ at 10 by 10, and the quad
    // stands in XY. The flat ones have an extent of 0 along their normal.
    for (const Case& c : {Case{PrimitiveKind::cube, {1, 1, 1}}, Case{PrimitiveKind::sphere, {1, 1, 1}},
                          Case{PrimitiveKind::capsule, {1, 2, 1}}, Case{PrimitiveKind::cylinder, {1, 2, 1}},
                          Case{PrimitiveKind::plane, {10, 0, 10}}, Case{PrimitiveKind::quad, {1, 1, 0}}}) {
        Vec3 lo, hi;
        makePrimitive(c.kind).bounds(lo, hi);
        const Vec3 size = hi - lo;
        EXPECT_NEAR(size.x, c.extent.x, 1e-3f) << primitiveName(c.kind);
        EXPECT_NEAR(size.y, c.extent.y, 1e-3f) << primitiveName(c.kind);
        EXPECT_NEAR(size.z, c.extent.z, 1e-3f) << primitiveName(c.kind);
    }
}

TEST(TextureTest, built_in_textures_are_deterministic_distinct_and_not_flat) {
    std::set<std::vector<std::uint8_t>> seen;
    for (const std::string& name : builtinTextureNames()) {
        const TextureDesc* desc = builtinTexture(name);
        ASSERT_NE(desc, nullptr);
        const Image a = makeTexture(*desc);
        // Making the texture a second time must give the same bytes, so nothing random or left
        // over may enter it.
        EXPECT_EQ(a.rgba, makeTexture(*desc).rgba) << name;
        // The insert reports false when equal pixels are already in the set, which catches two
        // names with the same picture.
        EXPECT_TRUE(seen.insert(a.rgba).second) << name << " looks like another texture";
        if (name != "white") {
            std::set<std::uint32_t> values;
            for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
                // Packs a pixel into one number with red in the lowest byte. Alpha is widened to
                // unsigned before its shift, since a value of 128 or more moved up by 24 bits
                // would not fit a signed int.
                values.insert(static_cast<std::uint32_t>(a.rgba[i] | (a.rgba[i + 1] << 8) | (a.rgba[i + 2] << 16)) |
                              (static_cast<std::uint32_t>(a.rgba[i + 3]) << 24));
            }
            EXPECT_GT(values.size(), 1u) << name << " is one flat colour";
        }
    }
    // An unknown name gives null rather than a substitute texture.
    EXPECT_EQ(builtinTexture("marble"), nullptr);
}

TEST(TextureTest, the_scorch_is_round_and_fades_softly_to_its_rim) {
    const TextureDesc* desc = builtinTexture("scorch");
    ASSERT_NE(desc, nullptr);
    const Image image = makeTexture(*desc);
    // Along each of eight directions from the centre the soot thins out over many texels (no hard
    // edge), and the blot ends at about the same distance each way (round, not square: a square's
    // diagonal reaches 1.41 times as far).
    float nearest = 1.0e9f;
    float farthest = 0.0f;
    for (int k = 0; k < 8; ++k) {
        // 0.785398 is a quarter of pi, so the eight directions are 45 degrees apart.
        const float angle = 0.785398f * static_cast<float>(k);
        int partial = 0;
        float end = 0.0f;
        // Walks from the centre almost to the rim in 64 samples. The last t is 0.492, which keeps
        // the coordinates below the image's width and height.
        for (float t = 0.0f; t < 0.5f; t += 0.5f / 64.0f) {
            const float a =
                image
                    .pixel(static_cast<int>((0.5f + t * std::cos(angle)) * static_cast<float>(image.width)),
                           static_cast<int>((0.5f + t * std::sin(angle)) * static_cast<float>(image.height)))
                    .a;
            // Counts the samples that are neither clear nor solid. A hard edge would give one or
            // two; eight are an eighth of the way from centre to rim.
            partial += a > 0.1f && a < 0.8f ? 1 : 0;
            // Keeps the last sample with visible soot, so a thin patch on the way out does not
            // count as the end.
            end = a > 0.02f ? t : end;
        }
        EXPECT_GE(partial, 8) << "direction " << k << ": a soft edge";
        nearest = std::min(nearest, end);
        farthest = std::max(farthest, end);
    }
    // The limit lies between a perfect circle's 1 and a square's 1.41, leaving some room for a
    // ragged rim.
    EXPECT_LT(farthest / nearest, 1.25f) << "round";
}

TEST(TextureTest, the_flash_the_scope_the_scorch_and_the_vignette_are_where_they_should_be_see_through) {
    struct Spot {
        const char* texture;
        float u, v;
        // Both ends are included, so a pair of zeros demands a fully clear pixel.
        float minAlpha, maxAlpha;
    };
    // The flash: a solid core, spikes along its six arms, nothing at the rim or in the corners.
    // The scope: a clear lens off the hairs, the hairs themselves, black past the lens. The scorch:
    // solid soot at the centre, clear at the rim and in the corners. The vignette: clear over the
    // middle of the view, solid along every edge and in the corners.
    const Spot spots[] = {{"flash", 0.5f, 0.5f, 0.99f, 1.0f},     {"flash", 0.85f, 0.5f, 0.4f, 1.0f},
                          {"flash", 0.98f, 0.5f, 0.0f, 0.1f},     {"flash", 0.02f, 0.02f, 0.0f, 0.0f},
                          {"scope", 0.6f, 0.6f, 0.0f, 0.0f},      {"scope", 0.5f, 0.7f, 0.99f, 1.0f},
                          {"scope", 0.5f, 0.9f, 0.99f, 1.0f},     {"scope", 0.7f, 0.42f, 0.0f, 0.0f},
                          {"scope", 0.02f, 0.02f, 0.99f, 1.0f},   {"scope", 0.5f, 0.995f, 0.99f, 1.0f},
                          {"scorch", 0.5f, 0.5f, 0.85f, 1.0f},    {"scorch", 0.02f, 0.02f, 0.0f, 0.0f},
                          {"scorch", 0.99f, 0.5f, 0.0f, 0.0f},    {"scorch", 0.5f, 0.01f, 0.0f, 0.0f},
                          {"vignette", 0.5f, 0.5f, 0.0f, 0.0f},   {"vignette", 0.3f, 0.6f, 0.0f, 0.0f},
                          {"vignette", 0.99f, 0.5f, 0.95f, 1.0f}, {"vignette", 0.5f, 0.01f, 0.95f, 1.0f},
                          {"vignette", 0.01f, 0.99f, 0.99f, 1.0f}};
    for (const Spot& s : spots) {
        const TextureDesc* desc = builtinTexture(s.texture);
        ASSERT_NE(desc, nullptr) << s.texture;
        const Image image = makeTexture(*desc);
        // Scales the 0 to 1 spot to a pixel, cutting off the fraction: 0.5 of a width of 256 is
        // column 128. A spot must stay below 1, which would be one past the last column.
        const float a = image
                            .pixel(static_cast<int>(s.u * static_cast<float>(image.width)),
                                   static_cast<int>(s.v * static_cast<float>(image.height)))
                            .a;
        EXPECT_GE(a, s.minAlpha) << s.texture << " at " << s.u << ", " << s.v;
        EXPECT_LE(a, s.maxAlpha) << s.texture << " at " << s.u << ", " << s.v;
    }
}

// The registry is declared ahead of the world that holds its address, and the render pointer
// refers to a system the world owns.
class RenderWorldTest : public ::testing::Test {
protected:
    RenderWorldTest() {
        registerRenderTypes(types);
        render = &world.addSystem(std::make_unique<RenderSystem>());
    }
    TypeRegistry types;
    World world{WorldConfig{1, &types, nullptr}};
    RenderSystem* render = nullptr;
};

// Colours the original before copying and the copy afterwards. If the two shared one material, the
// second colour would show on both.
TEST_F(RenderWorldTest, a_copied_renderer_has_its_own_materials) {
    GameObject& original = world.createObject("Crate");
    MeshRenderer& r = original.add<MeshRenderer>();
    r.material().setColor("_Color", Color::red());
    GameObject& copy = world.instantiate(original);
    copy.get<MeshRenderer>()->material().setColor("_Color", Color::green());
    EXPECT_EQ(r.material().getColor("_Color"), Color::red());
    EXPECT_EQ(copy.get<MeshRenderer>()->material().getColor("_Color"), Color::green());
    EXPECT_EQ(render->renderers().size(), 2u);
    // The list must change at once; no step runs between this and the count.
    copy.setActive(false);
    EXPECT_EQ(render->renderers().size(), 1u) << "inactive renderers leave the draw list";
}

TEST_F(RenderWorldTest, the_main_camera_is_the_enabled_one_tagged_main_camera) {
    GameObject& other = world.createObject("Other");
    other.add<Camera>();
    // An enabled camera alone is not enough: without the tag there is no main camera, and no other
    // one is picked in its place.
    EXPECT_EQ(render->mainCamera(), nullptr);
    GameObject& main = world.createObject("Main Camera");
    main.setTag("MainCamera");
    Camera& cam = main.add<Camera>();
    EXPECT_EQ(render->mainCamera(), &cam);
    cam.setEnabled(false);
    EXPECT_EQ(render->mainCamera(), nullptr);
}

// The camera sits at the origin looking along +Z. The result has x and y in pixels from the lower
// left, and z as the distance ahead in world units.
TEST_F(RenderWorldTest, world_to_screen_puts_the_view_centre_in_the_middle_with_y_up) {
    GameObject& go = world.createObject("Cam");
    Camera& cam = go.add<Camera>();
    const Vec2 screen{1280, 720};
    const Vec3 centre = cam.worldToScreen({0, 0, 10}, screen);
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const Vec3 rightUp = cam.worldToScreen({1, 1, 10}, screen);
    EXPECT_GT(rightUp.x, 640.0f) << "+X is to the right";
    EXPECT_GT(rightUp.y, 360.0f) << "+Y is up, and screen y grows upwards";
    // A point behind the camera still gets a result, so callers have to look at the sign of z
    // before using x and y.
    EXPECT_LT(cam.worldToScreen({0, 0, -5}, screen).z, 0.0f) << "behind the camera";
    go.transform().setRotation(fromEuler(0, 90, 0));
    const Vec3 turned = cam.worldToScreen({10, 0, 0}, screen);
    EXPECT_NEAR(turned.x, 640.0f, 1e-2f) << "turned 90 degrees about up, the camera looks along +X";
}

TEST_F(RenderWorldTest, particles_emit_at_their_rate_freeze_while_paused_and_finish_after_stop) {
    GameObject& go = world.createObject("Smoke");
    ParticleEmitter& p = go.add<ParticleEmitter>();
    p.rate = 30.0f;
    p.lifetime = 0.5f;
    // Half a second at 30 per second is 15 particles. The margin of one allows for a birth or
    // death falling just on a frame's edge.
    for (int i = 0; i < 30; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_NEAR(p.particleCount(), 15, 1) << "half a second of life at 30 per second";
    const int before = p.particleCount();
    // At time scale 0 the steps still run but no game time passes, so particles are neither born
    // nor aged.
    world.clock().setTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(p.particleCount(), before);
    world.clock().setTimeScale(1.0f);
    p.setEmitting(false);
    world.step(1.0f / 60.0f);
    EXPECT_GT(p.particleCount(), 0) << "live particles finish their life";
    // 40 frames are about 0.67 s, longer than the 0.5 s lifetime, so even the youngest particle
    // has died.
    for (int i = 0; i < 40; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isAlive());
}

TEST_F(RenderWorldTest, a_start_delay_holds_the_first_particle_back) {
    GameObject& go = world.createObject("Sparks");
    ParticleEmitter& p = go.add<ParticleEmitter>();
    p.rate = 60.0f;
    // Set before play, so that the delay applies to this start.
    p.setStartDelay(0.5f);
    p.play();
    // 25 frames are about 0.42 s, still inside the delay. The 15 after that bring the time to
    // about 0.67 s, leaving some ten frames to emit in.
    for (int i = 0; i < 25; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(p.particleCount(), 0);
    for (int i = 0; i < 15; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_GT(p.particleCount(), 0);
}

// Levels run from 0 to 2 and values outside go to the nearest end. The shadow map size is compared
// between the two ends rather than with fixed numbers, so the sizes can be retuned.
TEST_F(RenderWorldTest, quality_levels_are_clamped_and_change_the_shadow_cost) {
    render->setQualityLevel(7);
    EXPECT_EQ(render->qualityLevel(), 2);
    const int high = render->quality().shadowMapSize;
    render->setQualityLevel(-1);
    EXPECT_EQ(render->qualityLevel(), 0);
    EXPECT_LT(render->quality().shadowMapSize, high);
    EXPECT_FALSE(render->quality().expensiveEffects);
}

/// A behaviour with an onRenderImage hook that blits through its material.
class Blur : public Behaviour {
public:
    // The blit test below expects this shader name in its record.
    Material material{"Effects/Vignette"};
    void onRenderImage(RenderImage& image) override { image.blit(material); }
    static void reflect(TypeBuilder<Blur>&) {}
};

TEST_F(RenderWorldTest, image_steps_follow_the_camera_components_in_order_and_skip_what_does_not_run) {
    // Blur exists just in this test, so its type is registered here before a camera can be given
    // one.
    registerType<Blur>(types, "Blur");
    GameObject& cam = world.createObject("Cam");
    cam.add<Camera>();
    auto& grey = cam.add<ImageEffect>();
    grey.material.setShader("Effects/Grayscale");
    Blur& hook = cam.add<Blur>();
    auto& costly = cam.add<ImageEffect>();
    costly.expensive = true;
    // Placed on the camera but disabled, so it must be left out, as must the effect on another
    // object below.
    auto& off = cam.add<ImageEffect>();
    off.setEnabled(false);
    world.createObject("Elsewhere").add<ImageEffect>();

    std::vector<ImageStep> steps;
    render->imageSteps(*cam.get<Camera>(), steps);
    ASSERT_EQ(steps.size(), 3u);
    // A step carries either an effect or a hook, and the order is that in which the components
    // were added.
    EXPECT_EQ(steps[0].effect, &grey);
    EXPECT_EQ(steps[1].hook, &hook);
    EXPECT_EQ(steps[2].effect, &costly);

    // The same vector is passed again, so imageSteps must replace its contents: the count goes
    // from three to two and then to none.
    render->setQualityLevel(1);
    render->imageSteps(*cam.get<Camera>(), steps);
    EXPECT_EQ(steps.size(), 2u) << "medium quality skips the expensive effect";
    hook.setEnabled(false);
    grey.setEnabled(false);
    render->imageSteps(*cam.get<Camera>(), steps);
    EXPECT_TRUE(steps.empty()) << "nothing to do: the camera renders straight to its target";
}

TEST(RenderImageTest, a_hook_blits_through_its_material_and_the_blits_are_counted) {
    // Takes the place of the real drawing code and notes each request. A null material means a
    // plain copy.
    struct Recorder final : ImageBlitter {
        std::vector<std::string> shaders;
        void blit(const Material* m) override { shaders.push_back(m != nullptr ? m->shader() : "copy"); }
    } recorder;
    RenderImage image(recorder, 640, 360);
    Blur hook;
    // The hook is called directly, with no world or camera, so the record holds just what it asked
    // for.
    hook.onRenderImage(image);
    image.copy();
    EXPECT_EQ(recorder.shaders, (std::vector<std::string>{"Effects/Vignette", "copy"}));
    EXPECT_EQ(image.blits(), 2);
}

// Checks both directions: the effects wanted must be in the list, and each listed name with an
// effect prefix must have a .frag file on disk.
TEST(ImageEffectShaderTest, every_listed_effect_has_its_shader_file) {
    const std::vector<std::string> names = knownShaders();
    for (const char* wanted : {"Custom/VHSeffect", "Custom/Glitch", "Custom/NightVision", "Custom/Bloom",
                               "Effects/Grayscale", "Effects/Vignette"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
    for (const std::string& name : names) {
        // Names without these prefixes, such as "Standard", are not image passes and are not
        // looked up here.
        if (name.starts_with("Effects/") || name.starts_with("Custom/")) {
            const auto file = std::filesystem::path(ESCAPADE_SOURCE_DIR) / "content" / "shaders" / (name + ".frag");
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
            EXPECT_TRUE(isImageEffectShader(name));
        }
    }
    EXPECT_FALSE(isImageEffectShader("Standard"));
}

class RenderSceneTest : public RenderWorldTest {
protected:
    // Runs after the base fixture has registered the types and added the system, and after root
    // has its value.
    RenderSceneTest() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
    }
    ~RenderSceneTest() override { std::filesystem::remove_all(root); }
    // Overwrites the one scene file each time, so a test can load several in turn. The callback
    // passes the new root objects to the RenderSystem once the scene is made.
    bool load(const std::string& json, std::string* error = nullptr) {
        std::ofstream(root / "scenes" / "S.json") << json;
        ContentLibrary library(root, types);
        return test::loadSceneFile(world, library, "S", error, [this](const std::vector<GameObject*>& roots) {
            render->sceneCreated(world, roots);
        });
    }
    // The process id and test name keep each test's files apart from those of others running at
    // the same time.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("escapade-render-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(RenderSceneTest, scene_data_gives_materials_lights_and_render_settings) {
    ASSERT_TRUE(load(R"({"settings": {"render": {"ambient": [0.1, 0.2, 0.3], "fog": {"start": 5, "end": 50}}},
        "objects": [
          {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [
              {"shader": "Standard", "colors": {"_Color": "red"}, "textures": {"_MainTex": "tex:brick"}}]}]},
          {"name": "Lamp", "components": [{"type": "Light", "lightType": 2, "range": 12, "spotAngle": 40}]}
        ]})"));
    MeshRenderer* wall = world.find("Wall")->get<MeshRenderer>();
    EXPECT_EQ(wall->material().getColor("_Color"), Color::red());
    // The "tex:" prefix marks a built-in texture in scene data and is dropped when stored.
    EXPECT_EQ(wall->material().getTexture("_MainTex"), "brick");
    // Three numbers are enough for a colour; alpha becomes 1.
    EXPECT_EQ(render->settings().ambient, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    // The scene has no separate switch for fog; giving its distances turns it on.
    EXPECT_TRUE(render->settings().fog);
    EXPECT_FLOAT_EQ(render->settings().fogEnd, 50.0f);
    ASSERT_EQ(render->lights().size(), 1u);
}

// Each scene has one bad value and must be refused with a message that names it, instead of
// loading with a default. The cases cover resources looked up by name first and numeric ranges
// last.
TEST_F(RenderSceneTest, unknown_meshes_shaders_and_textures_refuse_the_scene) {
    std::string error;
    EXPECT_FALSE(
        load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("unknown mesh \"teapot\""));
    EXPECT_FALSE(load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
        "materials": [{"shader": "Custom/Nope"}]}]}]})",
                      &error));
    EXPECT_THAT(error, ::testing::HasSubstr("unknown shader \"Custom/Nope\""));
    EXPECT_FALSE(load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
        "materials": [{"textures": {"_MainTex": "tex:marble"}}]}]}]})",
                      &error));
    EXPECT_THAT(error, ::testing::HasSubstr("unknown texture"));
    EXPECT_FALSE(load(R"({"objects": [{"name": "A", "components": [{"type": "ImageEffect",
        "material": {"shader": "Standard"}}]}]})",
                      &error));
    // "Standard" is a valid shader for a mesh, as the scene above shows, but not for an image
    // pass.
    EXPECT_THAT(error, ::testing::HasSubstr("image-effect shader \"Standard\" not found"));
    // A pass whose shader file is missing, or whose name is a path, is refused with the file it wanted.
    for (const char* shader : {"Custom/Missing", "Custom/../Effects/Vignette", "Effects/Vignette.frag"}) {
        EXPECT_FALSE(load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "ImageEffect",
            "material": {"shader": ")") +
                              shader + R"("}}]}]})",
                          &error))
            << shader;
        // The message puts the name as written between directory and ending, so the third case
        // reads "content/shaders/Effects/Vignette.frag.frag".
        EXPECT_THAT(error, ::testing::HasSubstr(std::string("content/shaders/") + shader + ".frag")) << shader;
    }
    EXPECT_FALSE(load(R"({"objects": [{"name": "A", "components": [{"type": "Camera", "targetWidth": 0}]}]})", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("1 to 4096 pixels"));
    // An interval counts frames between renders, so 0 has no meaning and 1 is the least.
    EXPECT_FALSE(
        load(R"({"objects": [{"name": "A", "components": [{"type": "Camera", "targetInterval": 0}]}]})", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("targetInterval is 1 to 600 frames"));
    // 0 is allowed and -1 is the nearest whole number that is not.
    EXPECT_FALSE(
        load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "drawDistance": -1}]}]})", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("drawDistance must be at least 0"));
}

TEST_F(RenderSceneTest, scene_data_gives_draw_distances_and_rooms_and_the_next_scene_its_own) {
    ASSERT_TRUE(load(R"({"settings": {"render": {"cull": {"distance": 60, "detailPixels": 2.5, "rooms": [
          {"name": "hall", "box": [0, 0, 0, 4, 3, 4], "sees": ["outside"]}]}}},
        "objects": [{"name": "Book", "components": [{"type": "MeshRenderer", "drawDistance": 12}]}]})"));
    EXPECT_FLOAT_EQ(world.find("Book")->get<MeshRenderer>()->drawDistance, 12.0f);
    EXPECT_FLOAT_EQ(render->visibility().distance(), 60.0f);
    EXPECT_FLOAT_EQ(render->visibility().detailPixels(), 2.5f);
    ASSERT_EQ(render->visibility().rooms().size(), 1u);
    EXPECT_EQ(render->visibility().rooms()[0].name, "hall");
    // This scene says nothing about culling. The distance, the detail limit and the rooms must go
    // back to empty, not carry over from the scene before.
    ASSERT_TRUE(load(R"({"objects": []})"));
    EXPECT_EQ(render->visibility().distance(), 0.0f);
    EXPECT_EQ(render->visibility().detailPixels(), 0.0f);
    EXPECT_TRUE(render->visibility().rooms().empty());
}

TEST_F(RenderSceneTest, a_material_shows_a_camera_target_texture_by_its_rt_name) {
    ASSERT_TRUE(load(R"({"objects": [
          {"name": "Cam", "components": [{"type": "Camera", "targetTexture": "monitor", "targetWidth": 320,
                                          "targetHeight": 180}]},
          {"name": "Screen", "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [
              {"shader": "Unlit", "textures": {"_MainTex": "rt:monitor"}}]}]}
        ]})"));
    // Unlike "tex:", the "rt:" prefix stays in the stored name, which keeps a camera's target
    // apart from a built-in texture of the same name.
    EXPECT_EQ(world.find("Screen")->get<MeshRenderer>()->material().getTexture("_MainTex"), "rt:monitor");
    const Camera* cam = world.find("Cam")->get<Camera>();
    EXPECT_EQ(cam->targetTexture, "monitor");
    EXPECT_EQ(cam->targetWidth, 320);
}

} // namespace
} // namespace platform
