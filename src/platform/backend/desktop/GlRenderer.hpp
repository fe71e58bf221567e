#pragma once
// Draws a world's render model with OpenGL 3.3 core: sky, the sun's shadow map, lit and fogged
// meshes (each shaded by the few point and spot lights that reach it), transparent meshes back to
// front, particles as billboards, 3D texts and lens flares as sprites; cameras with a target
// texture into their render textures; the main camera's 3D view at the render scale, through its
// image effects and onRenderImage hooks as full-screen passes. Needs a current GL context for its
// whole life.

#include "platform/backend/desktop/GlShaders.hpp"
#include "platform/backend/desktop/GlyphSource.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/render/Frustum.hpp"
#include "platform/render/LightPick.hpp"
#include "platform/render/RenderImage.hpp"
#include "platform/render/RenderSystem.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class World;
class Camera;
class MeshRenderer;
class TextMesh;

class GlRenderer final : public ImageBlitter {
public:
    /// Compiles the shaders and uploads the primitives; false with `error` on failure. Image-effect
    /// shaders are read from `shaderDirectory` (NAME.frag) when first used.
    bool init(bool es, std::filesystem::path shaderDirectory, std::string& error);
    /// A GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe, softpipe, swrast).
    static bool isSoftwareRenderer(std::string_view renderer);
    /// The fraction of the screen's size the main view renders at: the render system's own scale,
    /// or when that is automatic the quality level's, at most kSoftwareRenderScale on software GL.
    static float viewScale(const RenderSystem& rs, bool software);
    /// The automatic render scale on a software rasteriser, whose cost is its pixels' shading.
    static constexpr float kSoftwareRenderScale = 0.5f;
    /// Renders the cameras with target textures into them, then the main camera's view into the
    /// default framebuffer of `width` x `height` pixels, through its image effects. Without a main
    /// camera the sky colour fills the screen. `glyphs` draws the 3D texts (none without it).
    void render(World& world, int width, int height, const GlyphSource* glyphs);
    /// Does at a scene's load what its first frames would otherwise do in play: uploads every
    /// renderer's meshes and textures and the particles' textures, builds the cameras' image-effect
    /// shaders, draws the frame once and meets each blend state of the mesh and sprite shaders (a
    /// software rasteriser builds each shader's code for a state when it is first drawn with it).
    void warmUp(World& world, int width, int height, const GlyphSource* glyphs);
    /// The GL texture of a named texture: built-in textures, "rt:NAME" for a camera's render
    /// texture (white until a camera has rendered into it); unknown names give white.
    GLuint texture(std::string_view name);

    /// Image passes: the current source through the material (null: a copy) into the next picture.
    void blit(const Material* material) override;

    /// A rectangle of texels of a square map: x0, y0 inclusive, x1, y1 exclusive; empty when x0 >= x1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    /// The texels of a `size` squared map seen through `lightViewProjection` that hold the box
    /// `lo`..`hi`, grown by `pad` texels each way (for the linear filter and the polygon offset)
    /// and kept inside the map; empty when the box is outside it.
    static TexelRect shadowTexels(const glm::mat4& lightViewProjection, int size, Vec3 lo, Vec3 hi, int pad);

    /// Shadow-map renders so far (the map is redrawn only when the sun, the view or a caster moved).
    int shadowRenders() const { return mShadowRenders; }
    /// Of those, the renders that redrew the rigid casters (the sun's box or a rigid caster moved).
    int rigidShadowRenders() const { return mRigidShadowRenders; }
    /// Texels the last shadow render copied back from the rigid casters' kept map.
    long long shadowTexelsRestored() const { return mShadowTexelsRestored; }
    /// Meshes the last frame's main view drew, and those it left out as outside the view.
    int drawnMeshes() const { return mDrawnMeshes; }
    int culledMeshes() const { return mCulledMeshes; }

private:
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei count = 0;
        /// In the mesh's own space, for culling.
        BoundingSphere bounds;
    };

    /// A renderer as this frame draws it: where it is, worked out once for every view and the
    /// shadow map.
    struct Drawable {
        const MeshRenderer* renderer = nullptr;
        glm::mat4 model{1.0f};
        Vec3 scale{1.0f};
        /// In the world, holding all of its mesh (a skinned one: a reach round its object).
        BoundingSphere bounds;
        /// The room of the scene's visibility it is in (Visibility::roomHolding).
        int room = Visibility::kAnyRoom;
        /// A rigid one that moved in the last frames: the shadow map draws it with the characters.
        bool moving = false;
    };
    /// How a rigid renderer has moved: where it was last frame, the frames since it last moved,
    /// and the last frame it was drawn (to forget renderers that are gone).
    struct Motion {
        glm::mat4 model{1.0f};
        int stillFrames = 0;
        std::uint32_t seen = 0;
    };
    /// Some of the drawable's mesh can show in `frustum` (a skinned one always can: its bones
    /// carry it anywhere).
    bool mayShow(const Drawable& d, const Frustum& frustum);
    /// This frame's drawables from the render system's renderers.
    void collectDrawables(const RenderSystem& rs);
    /// Uploads `interleaved` (float attributes of the sizes given, in order) and the mesh's indices
    /// into `g`, with the mesh's bounds.
    static void fillGpuMesh(GpuMesh& g, const Mesh& mesh, const std::vector<float>& interleaved,
                            std::span<const GLint> attributeSizes);
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, uvScale, texture, shadowMap, color, unlit,
            ambient, sunDirection, sunColor, shadows, shadowTexel, lightCount, lightPosition, lightColor,
            lightDirection, cameraPosition, fogColor, fog, emission, bones;
    };
    struct MeshProgram {
        gl::Program program;
        MeshUniforms u{};
    };
    /// A mesh queued for drawing, with its distance from the eye.
    struct Queued {
        const Drawable* drawable;
        float distance;
    };
    struct SpriteVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };
    /// An offscreen picture: colour texture, depth, framebuffer.
    struct Target {
        gl::Framebuffer fbo;
        gl::Texture color;
        gl::Texture depth;
        int width = 0;
        int height = 0;
    };
    /// One program of an image effect, with the locations it sets each frame.
    struct EffectProgram {
        gl::Program program;
        GLint mainTex = -1, screenParams = -1, time = -1, passTex = -1;
        /// The material's uniforms, looked up by name on first use.
        std::vector<std::pair<std::string, GLint>> uniforms;
        GLint uniform(const std::string& name);
    };
    /// A reduced pass that runs before the effect's full-size program, into its own picture.
    struct EffectStage {
        EffectProgram program;
        int divisor = 1;
        Target picture;
    };
    struct Effect {
        EffectProgram program;
        std::vector<EffectStage> stages;
        bool failed = false;
    };
    /// What the frame's views share.
    struct Frame {
        RenderSettings settings;
        Vec3 sunDirection{0.0f};
        Vec3 sunColor{0.0f};
        glm::mat4 lightViewProjection{1.0f};
        bool shadows = false;
        /// The point and spot lights that can light something, each draw shading those of them
        /// that reach it (pickLights), at most the quality level's number.
        static constexpr int kMaxLights = 64;
        int lightCount = 0;
        int drawLights = kMaxDrawLights;
        std::array<LightReach, kMaxLights> reach{};
        std::array<Vec4, kMaxLights> lightPosition{};
        std::array<Vec4, kMaxLights> lightColor{};
        std::array<Vec4, kMaxLights> lightDirection{};
        float time = 0.0f;
    };

    /// A model mesh's vertices on the GPU, uploaded on first use; keeps the mesh alive.
    struct GpuModelMesh {
        std::shared_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    struct ModelTexture {
        std::shared_ptr<const ModelData> model;
        gl::Texture texture;
    };

    bool buildMeshProgram(MeshProgram& p, bool alphaClip, bool cheap, bool skinned, bool es, std::string& error);
    const GpuMesh& modelMesh(const std::shared_ptr<const Mesh>& mesh);
    GLuint modelTexture(const std::shared_ptr<const ModelData>& model, std::string_view name);
    GLuint upload(const Image& image);
    void applyMaterial(const MeshProgram& p, const Drawable& d, const Material& m);
    /// The GL texture a material shows on a renderer (white for none or an unknown one).
    GLuint materialTexture(const MeshRenderer& r, const Material& m);
    /// The lights `d` is shaded by, into `p`'s uniforms (kept when they are those of the last draw).
    void bindLights(const MeshProgram& p, const Drawable& d);
    void uploadPrimitive(PrimitiveKind kind);
    void ensureShadowMap(int size);
    /// A depth map of `size` squared into `texture`, drawn through `fbo`; compared on sampling when
    /// `compare`.
    static void makeDepthMap(gl::Texture& texture, gl::Framebuffer& fbo, int size, bool compare);
    void ensureTarget(Target& t, int width, int height);
    /// `pixelsPerRadian` is the main view's, for the casters too small to show (Visibility).
    void updateShadows(const RenderSystem& rs, const Camera& camera, float pixelsPerRadian);
    /// Draws the settled rigid ones of mShadowCasters into the bound depth map, or with
    /// `movingOnes` the skinned and the moving ones, noting where they fall in mMovingTexels.
    void drawShadowCasters(const glm::mat4& lightViewProjection, bool movingOnes);
    /// Copies `t` of the kept rigid map into the shadow map.
    void restoreRigidShadow(TexelRect t);
    void useMeshProgram(const MeshProgram& p, const glm::mat4& viewProjection, Vec3 eye);
    void drawView(RenderSystem& rs, const Camera& camera, int width, int height, const GlyphSource* glyphs);
    void drawMesh(const MeshProgram& p, const Drawable& d);
    void drawSprites(RenderSystem& rs, const Camera& camera, const glm::mat4& viewProjection);
    void drawTexts(const Camera& camera, const glm::mat4& viewProjection, const GlyphSource& glyphs);
    /// A camera's view into `destination` (a framebuffer), through its image passes if it has any.
    void renderCamera(RenderSystem& rs, const Camera& camera, GLuint destination, std::array<Target, 2>& pictures,
                      int width, int height, const GlyphSource* glyphs);
    /// `width` x `height` is the pictures' size; the last pass draws the destination's whole
    /// `destinationWidth` x `destinationHeight` (larger when the view renders at a reduced scale).
    void runImageSteps(std::array<Target, 2>& pictures, GLuint destination, int width, int height, int destinationWidth,
                       int destinationHeight);
    Effect* effect(const std::string& shader);
    /// `source` (of `sourceWidth` x `sourceHeight`) into `destination` through the material's
    /// effect, its reduced passes first; null or a broken effect copies.
    void drawFullScreen(const Material* material, GLuint source, int sourceWidth, int sourceHeight, GLuint destination,
                        int width, int height);
    /// Draws one effect program over `width` x `height` of `destination`, reading `source` as
    /// _MainTex, `passed` (a reduced pass's picture, 0 for none) as _PassTex and the material's
    /// values.
    void drawEffect(EffectProgram& p, const Material& material, GLuint source, GLuint passed, GLuint destination,
                    int width, int height);

    bool mEs = false;
    /// GL runs on the CPU: no anisotropic filtering, the automatic render scale is lower.
    bool mSoftware = false;
    /// The automatic scale in use was logged.
    bool mScaleLogged = false;
    std::filesystem::path mShaderDirectory;
    /// Full lighting, then the cheap lighting of the lower quality levels.
    std::array<MeshProgram, 2> mOpaque;
    std::array<MeshProgram, 2> mClipped;
    /// The same for skinned meshes.
    std::array<MeshProgram, 2> mOpaqueSkinned;
    std::array<MeshProgram, 2> mClippedSkinned;
    gl::Program mShadow;
    gl::Program mShadowSkinned;
    GLint mShadowSkinnedBones = -1, mShadowSkinnedLightViewProjection = -1;
    std::map<const Mesh*, GpuModelMesh> mModelMeshes;
    std::map<std::pair<const ModelData*, int>, ModelTexture> mModelTextures;
    /// The skin being drawn, reused.
    std::vector<glm::mat4> mSkin;
    float mAnisotropy = 1.0f;
    gl::Program mSky;
    gl::Program mSprite;
    GLint mShadowModel = -1, mShadowLightViewProjection = -1;
    GLint mSkyInverse = -1, mSkyTop = -1, mSkyHorizon = -1, mSkySun = -1, mSkySunColor = -1;
    GLint mSpriteViewProjection = -1, mSpriteTexture = -1, mSpriteRound = -1;
    std::array<GpuMesh, 6> mPrimitives;
    std::map<std::string, gl::Texture, std::less<>> mTextures;
    gl::VertexArray mEmptyVao;
    gl::VertexArray mSpriteVao;
    gl::Buffer mSpriteBuffer;
    std::vector<SpriteVertex> mSpriteVertices;
    std::vector<GlyphQuad> mGlyphs;
    std::vector<Queued> mTransparent;
    std::vector<Queued> mOpaqueList;
    std::vector<Queued> mSkinnedList;
    std::vector<Drawable> mDrawables;
    /// This frame's shadow casters inside the sun's box.
    std::vector<const Drawable*> mShadowCasters;
    /// Where the moving casters were drawn over the rigid ones in the map: the next render puts
    /// back the kept rigid depth there before drawing them anew.
    std::vector<TexelRect> mMovingTexels;
    std::unordered_map<const MeshRenderer*, Motion> mMotion;
    std::uint32_t mFrameNumber = 0;
    /// The lights the program in use holds, so draws lit alike upload nothing.
    struct BoundLights {
        GLuint program = 0;
        int count = -1;
        std::array<std::uint8_t, kMaxDrawLights> chosen{};
        Vec3 ambient{0.0f};
    };
    BoundLights mBound;
    gl::Framebuffer mShadowFbo;
    gl::Texture mShadowTexture;
    int mShadowSize = 0;
    int mShadowRenders = 0;
    int mDrawnMeshes = 0;
    int mCulledMeshes = 0;
    /// The rigid casters' depth alone, kept while they and the sun's box stay put: a frame where
    /// only characters moved copies it and draws just them.
    gl::Framebuffer mStaticShadowFbo;
    gl::Texture mStaticShadowTexture;
    std::uint64_t mStaticShadowKey = 0;
    std::uint64_t mShadowKey = 0;
    bool mShadowValid = false;
    /// The kept map holds the rigid casters of mStaticShadowKey (a render without characters draws
    /// the rigid casters straight into the shadow map and leaves it behind).
    bool mStaticShadowValid = false;
    int mRigidShadowRenders = 0;
    long long mShadowTexelsRestored = 0;
    Frame mFrame;

    /// A camera's target texture, with the pictures its image passes go back and forth between.
    struct RenderTexture {
        Target target;
        std::array<Target, 2> pictures;
        /// Frames since it was last drawn; a new texture is drawn at once.
        int framesSinceDrawn = 0;
        bool drawn = false;
    };
    std::map<std::string, RenderTexture, std::less<>> mRenderTextures;
    std::array<Target, 2> mPictures;
    std::map<std::string, Effect, std::less<>> mEffects;
    gl::Program mCopy;
    GLint mCopyMainTex = -1;
    /// How image passes read their textures: screen-aligned, so plain bilinear filtering without
    /// mipmaps or anisotropy, which a software renderer pays for on every pixel.
    gl::Sampler mEffectSampler;
    gl::Sampler mEffectSamplerRepeat;
    std::vector<ImageStep> mSteps;
    /// The image pass in progress: the pictures, which of them holds the source, where the last
    /// blit goes, and whether the next blit is the last (it draws to the destination).
    struct Pass {
        std::array<Target, 2>* pictures = nullptr;
        GLuint destination = 0;
        int width = 0;
        int height = 0;
        int destinationWidth = 0;
        int destinationHeight = 0;
        int source = 0;
        bool toDestination = false;
        bool done = false;
    };
    Pass mPass;
};

} // namespace platform
