/*
 * Draws a world's meshes, sky, texts, particles and flares with OpenGL, to the window or to
 * textures that cameras target. init must succeed first, with a context current. render gathers
 * the drawables, brings the sun's shadow map up to date, lists the lights, then draws the texture
 * cameras and last the main one; a view may pass through offscreen pictures and image effects on
 * its way. mFrame carries the settings and lights shared by these steps, while meshes, textures,
 * effects and the rigid shadow picture are cached between frames.
 */
#include "platform/backend/desktop/GlRenderer.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/UiSystem.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>

namespace platform {

namespace {

// GL takes an offset into the bound buffer where its signature has a pointer.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): GL's protocol
}

// init uploads a mesh for each kind listed here, and the draws index mPrimitives by the kind's
// value. A new kind must be added to this list, or its entry there would stay without a mesh.
constexpr std::array<PrimitiveKind, 6> kKinds{PrimitiveKind::cube,     PrimitiveKind::sphere, PrimitiveKind::capsule,
                                              PrimitiveKind::cylinder, PrimitiveKind::plane,  PrimitiveKind::quad};

// A 3D text's glyphs are this many metres per font pixel at a character size of 1.
constexpr float kTextMetresPerPixel = 0.1f;
// The font size of a 3D text that sets none.
constexpr float kTextDefaultSize = 13.0f;

// Decides which list a mesh is drawn from and whether it casts a shadow. The limit sits just under
// 1, so an alpha of 0.9995 still counts as opaque and 0.5 does not.
bool isTransparent(const Material& m) {
    return m.shader() == "Unlit/Transparent" || m.shader().starts_with("Particles/") || m.shader() == "Sprite" ||
           m.getColor("_Color").a < 0.999f;
}

// Adds its light to what is behind it (flashes, sparks, glows) instead of covering it.
bool isAdditive(const Material& m) {
    return m.shader() == "Particles/Additive";
}

bool isUnlit(const Material& m) {
    return m.shader().starts_with("Unlit") || m.shader().starts_with("Particles/");
}

// The prefix marks a picture drawn by a camera with a target texture; texture() resolves the rest
// of the name.
bool hasRenderTexture(const Material& m) {
    return m.getTexture("_MainTex").starts_with("rt:");
}

Vec3 rgb(Color c, float k = 1.0f) {
    return {c.r * k, c.g * k, c.b * k};
}

// FNV-1a over raw bytes: a cheap fingerprint of what the shadow map shows.
void mix(std::uint64_t& h, const void* data, std::size_t size) {
    // The hash is carried in h, so successive calls build one fingerprint and their order matters.
    // It sees bytes, not values: 0.0 and -0.0 differ, which costs no more than a spare redraw.
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
}

// What a moving caster's texels in the shadow map are grown by: the linear filter reads a texel
// beyond, the polygon offset shifts depth, rounding takes one more.
constexpr int kShadowPadTexels = 2;

// A rigid caster counts as moving (drawn every shadow render over the kept picture) until it has
// stayed put this many frames; then it joins the rigid picture again.
constexpr int kSettleFrames = 30;

// The first material speaks for the whole mesh, and a mesh without materials casts because it is
// drawn with the default one. A renderer that is set to shadows only passes here, while drawView
// leaves it out.
bool castsShadow(const MeshRenderer& r) {
    return r.shadowMode != ShadowMode::off && (r.materials.empty() || !isTransparent(r.materials.front()));
}

} // namespace

// Builds one variant of the mesh shader by putting defines in front of the shared source. On
// failure the error says that a mesh shader was at fault, and p must not be used for drawing.
bool GlRenderer::buildMeshProgram(MeshProgram& p, bool alphaClip, bool cheap, bool skinned, bool es,
                                  std::string& error) {
    // Opaque meshes keep no discard in their shader, so the rasterizer can test depth before shading.
    // On a software rasteriser every lighting level takes one shadow tap: the three more of the
    // full level cost it more than the view's upscale lets a player see.
    const std::string fragment = std::string(alphaClip ? "#define ALPHA_CLIP 1\n" : "") +
                                 (cheap ? "#define CHEAP_LIGHTING 1\n" : "") +
                                 (mSoftware ? "#define ONE_SHADOW_TAP 1\n" : "") + gl::kMeshFragment;
    const std::string vertex = std::string(skinned ? "#define SKINNED 1\n" : "") + gl::kMeshVertex;
    p.program = gl::Program(gl::compileProgram(vertex.c_str(), fragment.c_str(), es, error));
    if (p.program.get() == 0) {
        error = "mesh shader: " + error;
        return false;
    }
    const GLuint id = p.program.get();
    auto loc = [id](const char* name) { return glGetUniformLocation(id, name); };
    // The list fills MeshUniforms by position, so its order must follow the order of that struct's
    // fields. A uniform that a variant does not use gets location -1, and GL ignores values set
    // there, which lets all variants share the same drawing code.
    p.u = {loc("uModel"),         loc("uNormalMatrix"),      loc("uViewProjection"), loc("uLightViewProjection"),
           loc("uUvScale"),       loc("uTexture"),           loc("uShadowMap"),      loc("uColor"),
           loc("uUnlit"),         loc("uAmbient"),           loc("uSunDirection"),   loc("uSunColor"),
           loc("uShadows"),       loc("uShadowTexel"),       loc("uLightCount"),     loc("uLightPosition[0]"),
           loc("uLightColor[0]"), loc("uLightDirection[0]"), loc("uCameraPosition"), loc("uFogColor"),
           loc("uFog"),           loc("uEmission"),          loc("uBones[0]")};
    return true;
}

// Looks for the names anywhere in the driver's renderer string, with case counting, because
// drivers add details such as the processor after the name.
bool GlRenderer::isSoftwareRenderer(std::string_view renderer) {
    for (const std::string_view name : {"llvmpipe", "softpipe", "Software", "swrast"}) {
        if (renderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A scale chosen by the user wins and is returned as it is. Otherwise the quality profile's scale
// applies, lowered to kSoftwareRenderScale on a software rasteriser unless it is already lower,
// and then held between the smallest allowed scale and 1.
float GlRenderer::viewScale(const RenderSystem& rs, bool software) {
    if (const float chosen = rs.renderScale(); chosen > 0.0f) {
        return chosen;
    }
    const float quality = rs.quality().renderScale;
    return std::clamp(software ? std::min(quality, kSoftwareRenderScale) : quality, RenderSystem::kMinRenderScale,
                      1.0f);
}

// The steps depend on each other: mSoftware must be known before the mesh programs are built, and
// mAnisotropy before the built-in textures are uploaded, since both are read there. A false return
// leaves the renderer partly set up and not fit for drawing.
bool GlRenderer::init(bool es, std::filesystem::path shaderDirectory, std::string& error) {
    mEs = es;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    mSoftware = renderer != nullptr && isSoftwareRenderer(renderer);
    mShaderDirectory = std::move(shaderDirectory);
    // Index 0 is the full lighting and 1 the cheap one, each with plain and clipped, rigid and
    // skinned forms: eight programs in all. With both levels built now, a change of quality during
    // play needs no compiling.
    for (std::size_t cheap = 0; cheap < 2; ++cheap) {
        if (!buildMeshProgram(mOpaque[cheap], false, cheap != 0, false, es, error) ||
            !buildMeshProgram(mClipped[cheap], true, cheap != 0, false, es, error) ||
            !buildMeshProgram(mOpaqueSkinned[cheap], false, cheap != 0, true, es, error) ||
            !buildMeshProgram(mClippedSkinned[cheap], true, cheap != 0, true, es, error)) {
            return false;
        }
    }
    mShadow = gl::Program(gl::compileProgram(gl::kShadowVertex, gl::kShadowFragment, es, error));
    const std::string skinnedShadow = std::string("#define SKINNED 1\n") + gl::kShadowVertex;
    mShadowSkinned = gl::Program(gl::compileProgram(skinnedShadow.c_str(), gl::kShadowFragment, es, error));
    if (mShadowSkinned.get() == 0) {
        return false;
    }
    mShadowSkinnedBones = glGetUniformLocation(mShadowSkinned.get(), "uBones[0]");
    mShadowSkinnedLightViewProjection = glGetUniformLocation(mShadowSkinned.get(), "uLightViewProjection");
    // Anisotropic filtering keeps floors and walls seen at a slant sharp without shimmer. Not on a
    // software rasteriser: there it costs many taps a pixel, and building a shader's code for it
    // takes seconds the first time a texture meets it (a frame frozen in the middle of play).
    if (!mSoftware && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // Takes what the driver offers up to 8: a limit of 16 becomes 8, a limit of 4 stays.
        // upload leaves the setting alone while this is 1.
        mAnisotropy = std::clamp(most, 1.0f, 8.0f);
    }
    mSky = gl::Program(gl::compileProgram(gl::kSkyVertex, gl::kSkyFragment, es, error));
    mSprite = gl::Program(gl::compileProgram(gl::kSpriteVertex, gl::kSpriteFragment, es, error));
    const std::string copy = std::string(gl::kEffectPrelude) + gl::kCopyFragment;
    mCopy = gl::Program(gl::compileProgram(gl::kFullScreenVertex, copy.c_str(), es, error));
    if (mShadow.get() == 0 || mSky.get() == 0 || mSprite.get() == 0 || mCopy.get() == 0) {
        return false;
    }
    mCopyMainTex = glGetUniformLocation(mCopy.get(), "_MainTex");
    // A bound sampler overrides the filter and wrap stored in a texture. Effects can so read
    // pictures clamped at their edges, and repeat a material's own textures, without changing
    // textures that meshes also use.
    for (auto [sampler, wrap] :
         {std::pair{&mEffectSampler, GL_CLAMP_TO_EDGE}, std::pair{&mEffectSamplerRepeat, GL_REPEAT}}) {
        GLuint id = 0;
        glGenSamplers(1, &id);
        *sampler = gl::Sampler(id);
        glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_T, wrap);
    }
    mShadowModel = glGetUniformLocation(mShadow.get(), "uModel");
    mShadowLightViewProjection = glGetUniformLocation(mShadow.get(), "uLightViewProjection");
    mSkyInverse = glGetUniformLocation(mSky.get(), "uInverseViewProjection");
    mSkyTop = glGetUniformLocation(mSky.get(), "uSkyTop");
    mSkyHorizon = glGetUniformLocation(mSky.get(), "uSkyHorizon");
    mSkySun = glGetUniformLocation(mSky.get(), "uSunDirection");
    mSkySunColor = glGetUniformLocation(mSky.get(), "uSunColor");
    mSpriteViewProjection = glGetUniformLocation(mSprite.get(), "uViewProjection");
    mSpriteTexture = glGetUniformLocation(mSprite.get(), "uTexture");
    mSpriteRound = glGetUniformLocation(mSprite.get(), "uRound");

    for (PrimitiveKind k : kKinds) {
        uploadPrimitive(k);
    }
    // The core profile refuses to draw without a vertex array bound, even when no attribute is
    // read. This empty one serves the sky and the full-screen passes, whose vertex shaders get no
    // vertex data.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    mEmptyVao = gl::VertexArray(vao);

    glGenVertexArrays(1, &vao);
    mSpriteVao = gl::VertexArray(vao);
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    mSpriteBuffer = gl::Buffer(vbo);
    // The vertex array records the buffer and the layout once. Later draws put new contents into
    // the same buffer object, so these attribute pointers stay valid.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          bufferOffset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), bufferOffset(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), bufferOffset(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    // Six vertices a quad, so 4096 quads fit before the list has to grow. The reserves here keep
    // ordinary frames from allocating; they are not limits.
    mSpriteVertices.reserve(std::size_t{6} * 4096);
    mGlyphs.reserve(256);
    mTransparent.reserve(256);
    mOpaqueList.reserve(1024);
    mDrawables.reserve(1024);
    mSkinnedList.reserve(64);
    mMovingTexels.reserve(64);
    mSkin.reserve(SkinnedMeshRenderer::kMaxBones);
    mSteps.reserve(8);
    for (const std::string& name : builtinTextureNames()) {
        texture(name);
    }
    return true;
}

void GlRenderer::uploadPrimitive(PrimitiveKind kind) {
    const Mesh mesh = makePrimitive(kind);
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 8);
    // Reads a normal and a uv for each position, so makePrimitive must fill all three lists to the
    // same length. modelMesh, in contrast, fills in what a loaded mesh lacks.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = mesh.normals[i];
        const Vec2 uv = mesh.uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Position, normal, uv.
    constexpr GLint kSizes[] = {3, 3, 2};
    fillGpuMesh(mPrimitives[static_cast<std::size_t>(kind)], mesh, interleaved, kSizes);
}

// Uploads a mesh whose attributes lie side by side in each vertex. The entries of attributeSizes
// become attribute locations 0, 1, 2 and so on, so their order must match both the interleaving
// and the shaders' inputs.
void GlRenderer::fillGpuMesh(GpuMesh& g, const Mesh& mesh, const std::vector<float>& interleaved,
                             std::span<const GLint> attributeSizes) {
    GLuint ids[2] = {0, 0};
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, ids);
    g.vao = gl::VertexArray(vao);
    g.vertices = gl::Buffer(ids[0]);
    g.indices = gl::Buffer(ids[1]);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    g.bounds = boundingSphere(mesh);
    // While bound, the vertex array remembers the index buffer and the attribute pointers set
    // below, so a draw needs to bind nothing else. It is unbound at the end to keep later buffer
    // bindings from changing it.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, ids[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ids[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    GLint floats = 0;
    for (const GLint size : attributeSizes) {
        floats += size;
    }
    // Sizes 3, 3, 2 give a stride of 32 bytes and offsets 0, 12 and 24; with joints and weights
    // (4, 4) added, the stride is 64 and the new offsets are 32 and 48.
    const auto stride = static_cast<GLsizei>(static_cast<std::size_t>(floats) * sizeof(float));
    std::size_t offset = 0;
    for (GLuint a = 0; a < attributeSizes.size(); ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, attributeSizes[a], GL_FLOAT, GL_FALSE, stride, bufferOffset(offset));
        offset += static_cast<std::size_t>(attributeSizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
}

// Makes a square depth texture with a framebuffer of its own. With compare on, a shader's lookup
// returns the result of a depth test, and the linear filter blends neighbouring results into a
// softer edge; with it off, the map is meant for copying.
void GlRenderer::makeDepthMap(gl::Texture& texture, gl::Framebuffer& fbo, int size, bool compare) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    texture = gl::Texture(tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Both shadow maps get this same format and size, which GL demands when depth is copied from
    // one framebuffer to another.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    fbo = gl::Framebuffer(id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; otherwise the
    // framebuffer may count as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ensureShadowMap(int size) {
    if (size == mShadowSize) {
        return;
    }
    mShadowSize = size;
    // New textures hold no picture. Clearing this flag makes updateShadows treat the rigid casters
    // as changed and draw everything again.
    mShadowValid = false;
    makeDepthMap(mShadowTexture, mShadowFbo, size, true);
    makeDepthMap(mStaticShadowTexture, mStaticShadowFbo, size, false);
}

// Turns a name into a GL texture that the renderer goes on owning. Camera pictures are looked up
// afresh on each call, since a change of size replaces their texture; the built-in ones are made
// on first use and kept. Unknown names, and camera pictures that do not exist yet, come out as the
// white texture.
GLuint GlRenderer::texture(std::string_view name) {
    if (name.starts_with("rt:")) {
        const auto rt = mRenderTextures.find(name.substr(3));
        return rt != mRenderTextures.end() ? rt->second.target.color.get() : texture("white");
    }
    if (auto it = mTextures.find(name); it != mTextures.end()) {
        return it->second.get();
    }
    const TextureDesc* desc = builtinTexture(name);
    if (desc == nullptr) {
        return texture("white");
    }
    const GLuint id = upload(makeTexture(*desc));
    mTextures.emplace(std::string(name), gl::Texture(id));
    return id;
}

// Returns a bare id, which the caller must wrap to own it. The new texture stays bound to
// whichever texture unit is active, so callers choose the unit first.
GLuint GlRenderer::upload(const Image& img) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // The minifying filter reads smaller levels, so without them the texture would be incomplete
    // and could not be sampled.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mAnisotropy > 1.0f) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, mAnisotropy);
    }
    return id;
}

// The name must begin with the six characters of the prefix, which are cut off without a check.
// What follows must be digits that point at an existing image; anything else gives white.
GLuint GlRenderer::modelTexture(const std::shared_ptr<const ModelData>& model, std::string_view name) {
    // "model:N": image N of the renderer's model.
    int index = -1;
    for (char c : name.substr(6)) {
        if (c < '0' || c > '9') {
            return texture("white");
        }
        // Builds the number digit by digit: \"12\" goes from -1 to 1 to 12. With no digits it
        // stays at -1 and is turned down below.
        index = (index < 0 ? 0 : index * 10) + (c - '0');
        // Stops a long row of digits well before the multiplication by ten could overflow an int.
        if (index > 1 << 20) {
            return texture("white");
        }
    }
    if (model == nullptr || index < 0 || static_cast<std::size_t>(index) >= model->images.size()) {
        return texture("white");
    }
    // The key holds the model's address. The cache entry also shares ownership of the model, so
    // that address cannot pass to another model while the entry exists.
    const auto key = std::make_pair(model.get(), index);
    if (auto it = mModelTextures.find(key); it != mModelTextures.end()) {
        return it->second.texture.get();
    }
    const GLuint id = upload(model->images[static_cast<std::size_t>(index)]);
    mModelTextures.emplace(key, ModelTexture{model, gl::Texture(id)});
    return id;
}

// Uploads a model's mesh on first use and hands back the kept copy afterwards. As with the model
// textures, the entry holds on to the mesh so that its address stays a unique key.
const GlRenderer::GpuMesh& GlRenderer::modelMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (auto it = mModelMeshes.find(mesh.get()); it != mModelMeshes.end()) {
        return it->second.gpu;
    }
    // Position, normal, uv, four joints and four weights a vertex.
    constexpr std::size_t kFloats = 16;
    const Mesh& m = *mesh;
    std::vector<float> interleaved;
    interleaved.reserve(m.positions.size() * kFloats);
    // Joints and weights count only when both lists cover every vertex; a mesh with partial data
    // is stored as a rigid one.
    const bool skinned = m.joints.size() == m.positions.size() && m.weights.size() == m.positions.size();
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i];
        // Missing normals point up and missing uvs are zero, so an incomplete mesh still fills the
        // fixed layout of 16 floats a vertex.
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{0.0f};
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (skinned) {
            const auto& j = m.joints[i];
            const Vec4 w = m.weights[i];
            interleaved.insert(interleaved.end(),
                               {static_cast<float>(j[0]), static_cast<float>(j[1]), static_cast<float>(j[2]),
                                static_cast<float>(j[3]), w.x, w.y, w.z, w.w});
        } else {
            // Joint 0 with the full weight of 1 and three unused joints. Rigid meshes so keep the
            // same vertex layout as skinned ones.
            interleaved.insert(interleaved.end(), {0, 0, 0, 0, 1, 0, 0, 0});
        }
    }
    GpuModelMesh& entry = mModelMeshes[mesh.get()];
    entry.mesh = mesh;
    // Position, normal, uv, joints, weights.
    constexpr GLint kSizes[] = {3, 3, 2, 4, 4};
    static_assert(3 + 3 + 2 + 4 + 4 == kFloats);
    fillGpuMesh(entry.gpu, m, interleaved, kSizes);
    return entry.gpu;
}

// Makes the target anew when its size differs, and costs nothing when it does not. After making
// one it leaves framebuffer 0 bound, so callers bind the target they want after this call, not
// before.
void GlRenderer::ensureTarget(Target& t, int width, int height) {
    if (t.fbo.get() != 0 && t.width == width && t.height == height) {
        return;
    }
    t.width = width;
    t.height = height;
    GLuint ids[2] = {0, 0};
    glGenTextures(2, ids);
    t.color = gl::Texture(ids[0]);
    t.depth = gl::Texture(ids[1]);
    glBindTexture(GL_TEXTURE_2D, ids[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear filtering smooths a reduced picture when it is scaled up to the window. These
    // textures have no smaller levels, so the filter must not be one that reads them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, ids[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    t.fbo = gl::Framebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ids[0], 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ids[1], 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("an offscreen picture of {} x {} pixels could not be made", width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Brings the sun's shadow map up to date with as little drawing as possible. It places the sun's
// box, collects the casters while hashing the rigid and the moving ones apart, and returns early
// if neither hash changed. Otherwise it redraws the rigid picture if needed, or repairs the places
// where moving casters were, and draws the moving ones on top. collectDrawables must have run for
// this frame.
void GlRenderer::updateShadows(const RenderSystem& rs, const Camera& camera, float pixelsPerRadian) {
    const QualityProfile& q = rs.quality();
    const float r = q.shadowDistance;
    ensureShadowMap(q.shadowMapSize);
    const Vec3 eye = camera.transform().position();
    // Shifts the box towards where the camera looks: with r at 50 the centre lies 20 m ahead, so
    // looking level along the box it reaches about 70 m forward and 30 m back.
    const Vec3 ahead = eye + camera.transform().forward() * (r * 0.4f);
    // With the sun almost straight up or down, the usual up direction would be parallel to the
    // view and lookAt would have no sideways axis to work out.
    const Vec3 up = std::abs(mFrame.sunDirection.y) > 0.95f ? kWorldForward : kWorldUp;
    // The sun's box, 2r across and 4r deep round a point ahead of the eye, moves in steps of 32
    // texels: between steps the rigid casters' picture stays as it was (and kept, see below), and
    // shadow edges do not crawl as the player walks.
    const glm::mat4 sunView = glm::lookAt(Vec3{0.0f}, mFrame.sunDirection, up);
    // A box 80 m across (r = 40) on a map of 2048 has texels of about 0.039 m, so it moves in
    // steps of 1.25 m.
    const float step = 2.0f * r / static_cast<float>(mShadowSize) * 32.0f;
    const Vec3 c = glm::round(Vec3(sunView * Vec4(ahead, 1.0f)) / step) * step;
    // The sun's view looks along its negative Z, hence the minus signs: the near and far planes
    // lie 2r before and behind the centre's depth, so casters outside the lit area but towards the
    // sun can still throw shadows into it.
    mFrame.lightViewProjection =
        glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, -c.z - 2.0f * r, -c.z + 2.0f * r) * sunView;

    // The map shows the casters from the sun: redraw it only when that picture changed, and the
    // rigid casters' part only when they or the box moved.
    std::uint64_t key = 14695981039346656037ull;
    // The box and the map size belong to the rigid key: if either changes, no kept depth value is
    // usable any more.
    mix(key, glm::value_ptr(mFrame.lightViewProjection), sizeof(glm::mat4));
    mix(key, &mShadowSize, sizeof(mShadowSize));
    // What moves (characters, and rigid casters that moved in the last frames) is drawn each time
    // over the rigid casters' kept picture.
    std::uint64_t movingKey = 14695981039346656037ull;
    bool anyMoving = false;
    // Casters outside the sun's box neither show in the map nor change it, nor do those too far or
    // too small to show from the eye. Their distance is taken from the eye rounded to the box's step,
    // so the set of casters (and the map's kept picture) changes only as often as the box moves.
    const Frustum sun = Frustum::fromViewProjection(mFrame.lightViewProjection);
    const Visibility& visibility = rs.visibility();
    ViewPoint from = visibility.viewFrom(glm::round(eye / step) * step, mFrame.settings, pixelsPerRadian);
    from.room = Visibility::kAnyRoom;
    mShadowCasters.clear();
    for (const Drawable& d : mDrawables) {
        const MeshRenderer* m = d.renderer;
        if (!castsShadow(*m)) {
            continue;
        }
        if (visibility.shows(from, d.bounds, d.room, m->drawDistance) && mayShow(d, sun)) {
            mShadowCasters.push_back(&d);
            if (const SkinnedMeshRenderer* skinned = m->skinned()) {
                // The bone matrices are the character's whole pose. One that stands exactly still
                // gives the same hash as in the last frame and causes no redraw.
                skinned->skinMatrices(mSkin);
                mix(movingKey, mSkin.data(), mSkin.size() * sizeof(glm::mat4));
                anyMoving = true;
            } else {
                const PrimitiveKind kind = m->primitive();
                // A rigid caster is hashed with the group it will be drawn in. When it starts to
                // move or settles, it changes group, so the rigid key changes too and the rigid
                // picture is redrawn once without or with it.
                std::uint64_t& into = d.moving ? movingKey : key;
                mix(into, glm::value_ptr(d.model), sizeof(glm::mat4));
                mix(into, &kind, sizeof(kind));
                anyMoving = anyMoving || d.moving;
            }
        }
    }
    // One number for the whole picture. For a walking character among still props, key stays the
    // same and movingKey changes: the map is updated, but the rigid casters are not drawn again.
    const std::uint64_t whole = key ^ (movingKey * 1099511628211ull);
    if (mShadowValid && whole == mShadowKey) {
        return;
    }
    const bool rigidChanged = !mShadowValid || key != mStaticShadowKey;
    mShadowKey = whole;
    mStaticShadowKey = key;
    mShadowValid = true;
    ++mShadowRenders;
    mShadowTexelsRestored = 0;
    glViewport(0, 0, mShadowSize, mShadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides of a surface write depth, so thin or open meshes cast a shadow whichever side
    // faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, more on steep surfaces, so that lit
    // surfaces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    if (rigidChanged) {
        // The rigid picture is new: with nothing moving it goes straight into the shadow map,
        // otherwise into the kept map first, for the frames after where only the moving change.
        ++mRigidShadowRenders;
        mMovingTexels.clear();
        // The kept map is current only if this redraw goes into it. With nothing moving it is
        // skipped, and the flag tells a later frame to fill it first.
        mStaticShadowValid = anyMoving;
        glBindFramebuffer(GL_FRAMEBUFFER, anyMoving ? mStaticShadowFbo.get() : mShadowFbo.get());
        glClear(GL_DEPTH_BUFFER_BIT);
        drawShadowCasters(mFrame.lightViewProjection, false);
        if (anyMoving) {
            // Copies the whole kept picture, which also overwrites all that an earlier frame left
            // in the shadow map.
            restoreRigidShadow({0, 0, mShadowSize, mShadowSize});
        }
    } else {
        if (anyMoving && !mStaticShadowValid) {
            // Something moves in a picture last drawn with nothing moving: keep its rigid part now.
            ++mRigidShadowRenders;
            glBindFramebuffer(GL_FRAMEBUFFER, mStaticShadowFbo.get());
            glClear(GL_DEPTH_BUFFER_BIT);
            drawShadowCasters(mFrame.lightViewProjection, false);
            mStaticShadowValid = true;
        }
        // Only the moving changed: put back the rigid depth where they were drawn last time.
        for (const TexelRect& t : mMovingTexels) {
            restoreRigidShadow(t);
        }
    }
    // The old places are dealt with; drawing the moving casters records their new ones for the
    // next update.
    mMovingTexels.clear();
    if (anyMoving) {
        glBindFramebuffer(GL_FRAMEBUFFER, mShadowFbo.get());
        // The map is not cleared first: the depth test keeps whichever is nearer to the sun, the
        // rigid depth or the moving caster.
        drawShadowCasters(mFrame.lightViewProjection, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies one rectangle of depth from the kept map to the same place in the shadow map. It leaves
// the two maps bound for reading and drawing, so the caller has to bind its own framebuffer
// afterwards.
void GlRenderer::restoreRigidShadow(TexelRect t) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mStaticShadowFbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mShadowFbo.get());
    // Depth can be copied only with the nearest filter, and since both rectangles are the same
    // size nothing is scaled. The upper bounds x1 and y1 are exclusive.
    glBlitFramebuffer(t.x0, t.y0, t.x1, t.y1, t.x0, t.y0, t.x1, t.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    mShadowTexelsRestored += static_cast<long long>(t.x1 - t.x0) * (t.y1 - t.y0);
}

// Finds the texels that a box in the world can touch in the shadow map. All eight corners are
// projected, because after the sun's rotation any of them may be the outermost one. A box outside
// the map gives an empty rectangle.
GlRenderer::TexelRect GlRenderer::shadowTexels(const glm::mat4& lightViewProjection, int size, Vec3 lo, Vec3 hi,
                                               int pad) {
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the corner number choose between low and high on x, y and z:
        // corner 5 takes hi.x, lo.y and hi.z.
        const Vec4 p = lightViewProjection * Vec4{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                                                  (corner & 4) != 0 ? hi.z : lo.z, 1.0f};
        const float w = std::abs(p.w) > 1e-6f ? p.w : 1e-6f;
        x0 = corner == 0 ? p.x / w : std::min(x0, p.x / w);
        y0 = corner == 0 ? p.y / w : std::min(y0, p.y / w);
        x1 = corner == 0 ? p.x / w : std::max(x1, p.x / w);
        y1 = corner == 0 ? p.y / w : std::max(y1, p.y / w);
    }
    // Clip space -1..1 to texels, clamped first so a box far off cannot overflow an int.
    const float half = static_cast<float>(size) * 0.5f;
    const auto texel = [half](float ndc) { return std::clamp(ndc, -2.0f, 2.0f) * half + half; };
    // Rounds outwards before padding. On a map of 1024, a range from 0.0 to 0.1 is 512 to 563.2 in
    // texels, which becomes 510 to 566 with a pad of 2.
    TexelRect t{static_cast<int>(std::floor(texel(x0))) - pad, static_cast<int>(std::floor(texel(y0))) - pad,
                static_cast<int>(std::ceil(texel(x1))) + pad, static_cast<int>(std::ceil(texel(y1))) + pad};
    // A box beside the map has both its ends clamped to the same edge, which makes the rectangle
    // empty.
    t = {std::clamp(t.x0, 0, size), std::clamp(t.y0, 0, size), std::clamp(t.x1, 0, size), std::clamp(t.y1, 0, size)};
    return t.empty() ? TexelRect{} : t;
}

// Draws one group of mShadowCasters into the framebuffer the caller has bound: the rigid ones at
// rest, or the skinned ones together with the rigid ones in motion. For the moving group it also
// adds the touched rectangles to mMovingTexels, from which the next update restores the rigid
// depth.
void GlRenderer::drawShadowCasters(const glm::mat4& lightViewProjection, bool movingOnes) {
    if (movingOnes) {
        glUseProgram(mShadowSkinned.get());
        glUniformMatrix4fv(mShadowSkinnedLightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        for (const Drawable* d : mShadowCasters) {
            const MeshRenderer* r = d->renderer;
            const SkinnedMeshRenderer* skinned = r->skinned();
            const ModelMesh* mesh = r->modelMesh();
            if (skinned == nullptr || mesh == nullptr) {
                continue;
            }
            // Computed again here, because mSkin is one buffer that the loop collecting the
            // casters overwrote with each character in turn.
            skinned->skinMatrices(mSkin);
            // The bone array in the shader has a fixed size, so a longer skeleton is cut to
            // kMaxBones matrices.
            const auto count =
                static_cast<GLsizei>(std::min<std::size_t>(mSkin.size(), SkinnedMeshRenderer::kMaxBones));
            if (count > 0) {
                glUniformMatrix4fv(mShadowSkinnedBones, count, GL_FALSE, glm::value_ptr(mSkin[0]));
            }
            for (const ModelPrimitive& p : mesh->primitives) {
                const GpuMesh& g = modelMesh(p.mesh);
                glBindVertexArray(g.vao.get());
                glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
            }
            // Where this character lies in the map: round its joints, grown by the flesh and
            // hair a joint carries past itself (a head's top, a hand's fingers).
            constexpr float kPastJoint = 0.75f;
            // Starts from the object's own position, so a character whose bone handles are all
            // gone still gets a box of 0.75 m each way.
            Vec3 lo = r->transform().position();
            Vec3 hi = lo;
            for (const Handle<Transform>& bone : skinned->bones) {
                if (const Transform* t = bone.get()) {
                    const Vec3 at = t->position();
                    lo = glm::min(lo, at);
                    hi = glm::max(hi, at);
                }
            }
            if (const TexelRect t = shadowTexels(lightViewProjection, mShadowSize, lo - Vec3{kPastJoint},
                                                 hi + Vec3{kPastJoint}, kShadowPadTexels);
                !t.empty()) {
                mMovingTexels.push_back(t);
            }
        }
        // Then the rigid casters that move.
    }
    glUseProgram(mShadow.get());
    glUniformMatrix4fv(mShadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (const Drawable* d : mShadowCasters) {
        const MeshRenderer* r = d->renderer;
        // Skinned meshes need the other program and were drawn above, so here they are passed over
        // in both modes.
        if (r->skinned() != nullptr || d->moving != movingOnes) {
            continue;
        }
        glUniformMatrix4fv(mShadowModel, 1, GL_FALSE, glm::value_ptr(d->model));
        if (const ModelMesh* mesh = r->modelMesh()) {
            for (const ModelPrimitive& p : mesh->primitives) {
                const GpuMesh& g = modelMesh(p.mesh);
                glBindVertexArray(g.vao.get());
                glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
            }
        } else {
            const GpuMesh& g = mPrimitives[static_cast<std::size_t>(r->primitive())];
            glBindVertexArray(g.vao.get());
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        }
        if (movingOnes) {
            // A cube round the bounding sphere, which holds the caster however it is turned.
            // Casters at rest need no rectangle, as the kept map contains them.
            const Vec3 reach{d->bounds.radius};
            if (const TexelRect t = shadowTexels(lightViewProjection, mShadowSize, d->bounds.centre - reach,
                                                 d->bounds.centre + reach, kShadowPadTexels);
                !t.empty()) {
                mMovingTexels.push_back(t);
            }
        }
    }
}

// Makes a mesh program current and sets what stays the same for a whole view. It must come before
// the drawMesh calls that use the program, and again after another program has been in use.
void GlRenderer::useMeshProgram(const MeshProgram& p, const glm::mat4& viewProjection, Vec3 eye) {
    const MeshUniforms& u = p.u;
    glUseProgram(p.program.get());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(mFrame.lightViewProjection));
    // Samplers take unit numbers: 0 for the material's texture, which changes by draw, and 1 for
    // the shadow map, which drawView binds once a view.
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    glUniform3fv(u.ambient, 1, glm::value_ptr(rgb(mFrame.settings.ambient)));
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(mFrame.sunDirection));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(mFrame.sunColor));
    glUniform1i(u.shadows, mFrame.shadows ? 1 : 0);
    glUniform1f(u.shadowTexel, mShadowSize > 0 ? 1.0f / static_cast<float>(mShadowSize) : 0.0f);
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(rgb(mFrame.settings.fogColor)));
    glUniform3f(u.fog, mFrame.settings.fogStart, mFrame.settings.fogEnd, mFrame.settings.fog ? 1.0f : 0.0f);
    // The record of lights describes uniforms of one program as set since this call, so it starts
    // afresh with the program it is for.
    mBound = BoundLights{};
    mBound.program = p.program.get();
}

// Chooses the lights for one mesh and sends them only if they differ from what the program already
// has. pickLights gives indices into mFrame's light arrays and a folded amount of light, which is
// added to the ambient instead of being shaded as a light.
void GlRenderer::bindLights(const MeshProgram& p, const Drawable& d) {
    std::array<std::uint8_t, kMaxDrawLights> chosen{};
    Vec3 folded{0.0f};
    const int count =
        pickLights(std::span<const LightReach>(mFrame.reach.data(), static_cast<std::size_t>(mFrame.lightCount)),
                   d.bounds, mFrame.drawLights, chosen, folded, Visibility::roomBit(d.room));
    const Vec3 ambient = rgb(mFrame.settings.ambient) + folded;
    const auto n = static_cast<std::size_t>(count);
    // Only the first count entries of chosen mean anything, so no more than those are compared.
    // Neighbouring meshes often share their lights, and then no uniform is sent.
    if (mBound.program == p.program.get() && mBound.count == count && mBound.ambient == ambient &&
        std::equal(chosen.begin(), chosen.begin() + count, mBound.chosen.begin())) {
        return;
    }
    mBound.count = count;
    mBound.chosen = chosen;
    mBound.ambient = ambient;
    const MeshUniforms& u = p.u;
    glUniform1i(u.lightCount, count);
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
    if (n == 0) {
        return;
    }
    std::array<Vec4, kMaxDrawLights> position{};
    std::array<Vec4, kMaxDrawLights> colour{};
    std::array<Vec4, kMaxDrawLights> direction{};
    for (std::size_t i = 0; i < n; ++i) {
        // Packs the chosen lights to the front: with chosen holding 4 and 1, the shader's lights 0
        // and 1 are the frame's lights 4 and 1.
        position[i] = mFrame.lightPosition[chosen[i]];
        colour[i] = mFrame.lightColor[chosen[i]];
        direction[i] = mFrame.lightDirection[chosen[i]];
    }
    glUniform4fv(u.lightPosition, count, glm::value_ptr(position[0]));
    glUniform4fv(u.lightColor, count, glm::value_ptr(colour[0]));
    glUniform4fv(u.lightDirection, count, glm::value_ptr(direction[0]));
}

// Sets the uniforms and the texture that differ between materials. It works on the program that is
// current, which must be p, and binds the texture to unit 0.
void GlRenderer::applyMaterial(const MeshProgram& p, const Drawable& d, const Material& m) {
    const MeshUniforms& u = p.u;
    const Color c = m.getColor("_Color");
    // Asks hasColor first, so that a material without a tint is multiplied by white and keeps its
    // colour; in the same way a missing emission below counts as black.
    const Color tint = m.hasColor("_TintColor") ? m.getColor("_TintColor") : Color::white();
    // An additive material's tint counts twice, so a tint of half alpha (a fresh muzzle flash) adds
    // the texture at full strength, as particle tints are authored.
    const float k = isAdditive(m) ? 2.0f : 1.0f;
    glUniform4f(u.color, c.r * tint.r * k, c.g * tint.g * k, c.b * tint.b * k, c.a * tint.a * k);
    glUniform1i(u.unlit, isUnlit(m) ? 1 : 0);
    const Color e = m.hasColor("_EmissionColor") ? m.getColor("_EmissionColor") : Color{0, 0, 0, 0};
    glUniform3f(u.emission, e.r, e.g, e.b);
    // Textures repeat about once a metre on big surfaces, whatever the object's scale.
    const Vec3 s = d.scale;
    const float tiling = m.getFloat("_Tiling");
    const bool world = tiling > 0.0f;
    // A wall scaled 10 by 3 by 0.2 with a tiling of 1 repeats its texture 10 times across and 3
    // times up. Taking the larger of two axes lets floors, which lie along x and z, work too.
    // Without a tiling the mesh's own uvs are used unscaled.
    glUniform2f(u.uvScale, world ? std::max(s.x, s.z) * tiling : 1.0f, world ? std::max(s.y, s.z) * tiling : 1.0f);
    // Must come before materialTexture: a texture met for the first time is uploaded there and
    // bound to the active unit, which would push out the shadow map if unit 1 were still active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, materialTexture(*d.renderer, m));
}

// The model prefix is sorted out here because such a name means something only together with the
// renderer's own model; all other names go through texture(), with an empty one read as white.
GLuint GlRenderer::materialTexture(const MeshRenderer& r, const Material& m) {
    const std::string& tex = m.getTexture("_MainTex");
    return tex.starts_with("model:") ? modelTexture(r.model.model, tex)
                                     : texture(tex.empty() ? std::string_view("white") : std::string_view(tex));
}

// Does the slow first-time work before play: it uploads meshes and textures, compiles the cameras'
// effects, renders one full frame and then draws with the blend states that frame may not have
// met. Needs a render system and a real size, and otherwise does nothing.
void GlRenderer::warmUp(World& world, int width, int height, const GlyphSource* glyphs) {
    RenderSystem* rs = world.system<RenderSystem>();
    if (rs == nullptr || width <= 0 || height <= 0) {
        return;
    }
    for (const MeshRenderer* r : rs->renderers()) {
        if (const ModelMesh* mesh = r->modelMesh()) {
            for (const ModelPrimitive& p : mesh->primitives) {
                modelMesh(p.mesh);
            }
        }
        for (const Material& m : r->materials) {
            materialTexture(*r, m);
        }
    }
    for (const ParticleEmitter* e : rs->emitters()) {
        texture(e->texture);
    }
    for (const Camera* c : rs->cameras()) {
        // Fills mSteps, which the steps below only read for the effects' names; render fills it
        // again for each camera it draws.
        rs->imageSteps(*c, mSteps);
        for (const ImageStep& step : mSteps) {
            if (step.effect != nullptr) {
                effect(step.effect->material.shader());
            }
        }
    }
    render(world, width, height, glyphs);
    // The blend states play meets later (see-through and additive meshes, particles), on one
    // pixel of the picture the next frame draws over.
    glBindFramebuffer(GL_FRAMEBUFFER, mPictures[0].fbo.get());
    glViewport(0, 0, 1, 1);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const std::size_t lighting = rs->quality().cheapLighting ? 1 : 0;
    const MeshProgram* const programs[] = {&mClipped[lighting], &mClippedSkinned[lighting]};
    const GpuMesh& quad = mPrimitives[static_cast<std::size_t>(PrimitiveKind::quad)];
    const std::array<SpriteVertex, 3> corner{};
    // Some drivers finish a shader only when it meets a new blend state, so each program is drawn
    // once with covering and once with additive blending.
    for (const GLenum destination : {GL_ONE_MINUS_SRC_ALPHA, GL_ONE}) {
        glBlendFunc(GL_SRC_ALPHA, destination);
        for (const MeshProgram* p : programs) {
            glUseProgram(p->program.get());
            glBindVertexArray(quad.vao.get());
            glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
        }
        glUseProgram(mSprite.get());
        glBindVertexArray(mSpriteVao.get());
        glBindBuffer(GL_ARRAY_BUFFER, mSpriteBuffer.get());
        // Three vertices of zeros form a triangle without area: no pixel is coloured, but the
        // program and its state have been through a draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(corner)), corner.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corner.size()));
    }
    // Puts back the state that drawing starts from, above all the depth mask, without which depth
    // clears would do nothing.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Waits until the driver has done all of it, so that the cost falls here and not on the first
    // frame of play.
    glFinish();
}

// Tells whether a drawable may lie in the frustum, for the camera and for the sun's box alike.
// Skinned meshes pass untested, since their bones can carry them away from the mesh's own bounds.
bool GlRenderer::mayShow(const Drawable& d, const Frustum& frustum) {
    const MeshRenderer& r = *d.renderer;
    if (r.skinned() != nullptr) {
        return true;
    }
    if (!frustum.intersects(d.bounds)) {
        return false;
    }
    const ModelMesh* mesh = r.modelMesh();
    if (mesh == nullptr || mesh->primitives.size() < 2) {
        return true;
    }
    // The sphere round a model of many parts can be large and mostly empty, so the parts are tried
    // one by one, and one inside is enough. For a single part the first test has already answered
    // this.
    return std::any_of(mesh->primitives.begin(), mesh->primitives.end(), [&](const ModelPrimitive& p) {
        return frustum.intersects(transformed(modelMesh(p.mesh).bounds, d.model));
    });
}

// Takes a snapshot of the renderers for this frame: matrix, scale, bounds, room and whether a
// rigid one is moving. The shadow pass and the views all work from this list and hold pointers
// into it, so it must not change until the frame is drawn.
void GlRenderer::collectDrawables(const RenderSystem& rs) {
    // A skinned mesh's bones carry it about its object; this reach holds a character.
    constexpr float kSkinnedReach = 2.5f;
    mDrawables.clear();
    ++mFrameNumber;
    for (const MeshRenderer* r : rs.renderers()) {
        Drawable& d = mDrawables.emplace_back();
        d.renderer = r;
        d.model = r->transform().localToWorld();
        d.scale = r->transform().lossyScale();
        if (r->skinned() == nullptr) {
            // New renderers start as settled: a scene's props join the rigid picture at once.
            auto [at, fresh] = mMotion.try_emplace(r, Motion{d.model, kSettleFrames, mFrameNumber});
            Motion& m = at->second;
            // A change of matrix restarts the count, and each frame without one adds to it. An
            // object that stops counts as moving for 29 more frames and as settled from the 30th.
            // Exact comparison is enough, as an untouched transform gives the same matrix again.
            if (!fresh && m.model != d.model) {
                m.model = d.model;
                m.stillFrames = 0;
            } else if (m.stillFrames < kSettleFrames) {
                ++m.stillFrames;
            }
            m.seen = mFrameNumber;
            d.moving = m.stillFrames < kSettleFrames;
        }
        if (r->skinned() != nullptr) {
            d.bounds = {Vec3(d.model[3]), kSkinnedReach};
        } else if (const ModelMesh* mesh = r->modelMesh()) {
            for (const ModelPrimitive& p : mesh->primitives) {
                d.bounds = merged(d.bounds, transformed(modelMesh(p.mesh).bounds, d.model));
            }
        } else {
            d.bounds = transformed(mPrimitives[static_cast<std::size_t>(r->primitive())].bounds, d.model);
        }
        d.room = rs.visibility().roomHolding(d.bounds);
    }
    // Forget renderers that are gone, now and then rather than every frame.
    if (mMotion.size() > 2 * mDrawables.size() + 64) {
        std::erase_if(mMotion, [this](const auto& entry) { return entry.second.seen != mFrameNumber; });
    }
}

// Draws one mesh with p, which useMeshProgram must have made current. The program has to match the
// mesh: a skinned mesh sets bone matrices and no model matrix, a rigid one the other way round.
void GlRenderer::drawMesh(const MeshProgram& p, const Drawable& d) {
    static const Material kDefault;
    const MeshUniforms& u = p.u;
    const MeshRenderer& r = *d.renderer;
    bindLights(p, d);
    if (const SkinnedMeshRenderer* skinned = r.skinned()) {
        skinned->skinMatrices(mSkin);
        const auto count = static_cast<GLsizei>(std::min<std::size_t>(mSkin.size(), SkinnedMeshRenderer::kMaxBones));
        if (count > 0) {
            glUniformMatrix4fv(u.bones, count, GL_FALSE, glm::value_ptr(mSkin[0]));
        }
    } else {
        // The inverse transpose keeps normals at right angles to a surface that is scaled
        // unevenly: a scale of 2 along x halves the x part of a normal, where the plain matrix
        // would double it.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    if (const ModelMesh* mesh = r.modelMesh()) {
        // One draw a primitive, each with its own material.
        for (std::size_t i = 0; i < mesh->primitives.size(); ++i) {
            // A model with more parts than materials draws the remaining parts with the default
            // material.
            applyMaterial(p, d, i < r.materials.size() ? r.materials[i] : kDefault);
            // Fetched before the vertex array is bound, because a mesh met for the first time is
            // uploaded in this call, which ends with no vertex array bound.
            const GpuMesh& g = modelMesh(mesh->primitives[i].mesh);
            glBindVertexArray(g.vao.get());
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        }
        return;
    }
    applyMaterial(p, d, r.materials.empty() ? kDefault : r.materials.front());
    const GpuMesh& g = mPrimitives[static_cast<std::size_t>(r.primitive())];
    glBindVertexArray(g.vao.get());
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
}

// Draws particles one emitter at a time, then the flares in a single batch. Quads are laid out in
// world space along the camera's right and up axes, so they face the viewer. It comes last in a
// view and puts back the depth test, depth writes and blending that it changes.
void GlRenderer::drawSprites(RenderSystem& rs, const Camera& camera, const glm::mat4& viewProjection) {
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    const Vec3 eye = camera.transform().position();
    mSpriteVertices.clear();
    auto quad = [&](Vec3 centre, float size, Color colour) {
        const Vec3 r = right * (size * 0.5f);
        const Vec3 u = up * (size * 0.5f);
        const Vec4 c{colour.r, colour.g, colour.b, colour.a};
        const SpriteVertex v0{centre - r - u, {0, 0}, c}, v1{centre + r - u, {1, 0}, c}, v2{centre + r + u, {1, 1}, c},
            v3{centre - r + u, {0, 1}, c};
        // Two triangles that share the diagonal from v0 to v2.
        mSpriteVertices.insert(mSpriteVertices.end(), {v0, v1, v2, v0, v2, v3});
    };
    glUseProgram(mSprite.get());
    glUniformMatrix4fv(mSpriteViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(mSpriteTexture, 0);
    glBindVertexArray(mSpriteVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, mSpriteBuffer.get());
    // Particles are still hidden by nearer meshes but write no depth themselves, so overlapping
    // ones do not cut pieces out of each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const ParticleEmitter* e : rs.emitters()) {
        mSpriteVertices.clear();
        for (int i = 0; i < e->particleCount(); ++i) {
            const ParticleEmitter::Particle& p = e->particles()[static_cast<std::size_t>(i)];
            // How far the particle is through its life: at age 1 of 4 it is 0.25, so a size going
            // from 1 to 3 stands at 1.5.
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            quad(p.position, lerp(e->startSize, e->endSize, t), lerp(e->startColor, e->endColor, t));
        }
        if (mSpriteVertices.empty()) {
            continue;
        }
        glBlendFunc(GL_SRC_ALPHA, e->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture(e->texture));
        // Texts use the same program with this set to 0, so each pass has to set it for itself.
        glUniform1i(mSpriteRound, 1);
        // Gives the buffer new storage for each emitter, so the driver need not wait for the draw
        // that still reads the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mSpriteVertices.size() * sizeof(SpriteVertex)),
                     mSpriteVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mSpriteVertices.size()));
    }
    // Flares: glows that keep their size on screen, drawn over everything.
    mSpriteVertices.clear();
    for (const LensFlare* f : rs.flares()) {
        const Vec3 p = f->transform().position();
        const float distanceToEye = distance(p, eye);
        // Leaves out flares level with the eye or behind it, which have no place on the screen.
        if (glm::dot(p - eye, camera.transform().forward()) <= 0.0f) {
            continue;
        }
        // Growing with distance cancels perspective: at brightness 1 the glow is 2.5 m wide at 10
        // m and 5 m wide at 20 m. More brightness goes on enlarging it after its alpha has reached
        // 1.
        const float size = distanceToEye * 0.25f * std::max(0.0f, f->brightness);
        quad(p, size, Color{f->color.r, f->color.g, f->color.b, std::clamp(f->brightness, 0.0f, 1.0f)});
    }
    if (!mSpriteVertices.empty()) {
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture("white"));
        glUniform1i(mSpriteRound, 1);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mSpriteVertices.size() * sizeof(SpriteVertex)),
                     mSpriteVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mSpriteVertices.size()));
        glEnable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Lays out all the world's 3D texts into one vertex list and draws them together, which works
// because their glyphs share one atlas. Each text is gone through twice: once to measure its
// block, once to place its lines.
void GlRenderer::drawTexts(const Camera& camera, const glm::mat4& viewProjection, const GlyphSource& glyphs) {
    UiSystem* ui = camera.world().system<UiSystem>();
    const GLuint atlas = glyphs.atlasTexture();
    if (ui == nullptr || atlas == 0 || ui->textMeshes().empty()) {
        return;
    }
    mSpriteVertices.clear();
    for (const TextMesh* text : ui->textMeshes()) {
        if (text->text.empty() || !text->isActiveAndEnabled()) {
            continue;
        }
        const float fontSize = text->fontSize > 0 ? static_cast<float>(text->fontSize) : kTextDefaultSize;
        const float scale = text->characterSize * kTextMetresPerPixel;
        const float lineStep = glyphs.lineHeight(fontSize) * text->lineSpacing;
        Color colour = text->color;
        if (const MeshRenderer* r = text->gameObject().get<MeshRenderer>(); r != nullptr && !r->materials.empty()) {
            // The colour of the object's first material multiplies the text's, so code that fades
            // the material fades the text with it.
            const Color fade = r->materials.front().getColor("_Color");
            colour = Color{colour.r * fade.r, colour.g * fade.g, colour.b * fade.b, colour.a * fade.a};
        }
        const Vec4 c{colour.r, colour.g, colour.b, colour.a};
        // Measure the block first: the anchor places it, the alignment lines up each line in it.
        const std::string_view all = text->text;
        float blockWidth = 0.0f;
        int lines = 0;
        // Runs while begin is at most the size, so that an empty line after a final line break
        // counts: \"a\" followed by a break has two lines. The second loop below must split the
        // text in the same way.
        for (std::size_t begin = 0; begin <= all.size(); ++lines) {
            const std::size_t end = std::min(all.find('\n', begin), all.size());
            mGlyphs.clear();
            blockWidth = std::max(blockWidth, glyphs.layoutLine(all.substr(begin, end - begin), fontSize, mGlyphs));
            begin = end + 1;
        }
        const float blockHeight = lineStep * static_cast<float>(lines);
        // The anchor is a fraction of the block: a column of 0.5 with a block 100 wide puts the
        // left edge at -50, which centres the text on its object.
        const float left = -anchorColumn(text->anchor) * blockWidth;
        const float top = anchorRow(text->anchor) * blockHeight;
        const float column = text->alignment == TextAlignment::left     ? 0.0f
                             : text->alignment == TextAlignment::center ? 0.5f
                                                                        : 1.0f;
        const glm::mat4 model = text->transform().localToWorld();
        auto at = [&](Vec2 p) { return Vec3(model * glm::vec4(p.x * scale, p.y * scale, 0.0f, 1.0f)); };
        int line = 0;
        for (std::size_t begin = 0; begin <= all.size(); ++line) {
            const std::size_t end = std::min(all.find('\n', begin), all.size());
            mGlyphs.clear();
            const float width = glyphs.layoutLine(all.substr(begin, end - begin), fontSize, mGlyphs);
            // Shares out the room a shorter line leaves: in a block 100 wide, a centred line of 60
            // starts 20 from the left edge and a right-aligned one 40.
            const float x0 = left + column * (blockWidth - width);
            const float y0 = top - lineStep * static_cast<float>(line);
            for (const GlyphQuad& g : mGlyphs) {
                // Font pixels run down from the line's top; the text's plane runs up.
                const Vec3 a = at({x0 + g.min.x, y0 - g.max.y});
                const Vec3 b = at({x0 + g.max.x, y0 - g.max.y});
                const Vec3 d = at({x0 + g.max.x, y0 - g.min.y});
                const Vec3 e = at({x0 + g.min.x, y0 - g.min.y});
                // The lower corners take uvMax.y, because v grows downwards in the glyph data
                // while the text's plane grows upwards; swapping them would turn the letters
                // upside down.
                const SpriteVertex v0{a, {g.uvMin.x, g.uvMax.y}, c}, v1{b, {g.uvMax.x, g.uvMax.y}, c},
                    v2{d, {g.uvMax.x, g.uvMin.y}, c}, v3{e, {g.uvMin.x, g.uvMin.y}, c};
                mSpriteVertices.insert(mSpriteVertices.end(), {v0, v1, v2, v0, v2, v3});
            }
            begin = end + 1;
        }
    }
    if (mSpriteVertices.empty()) {
        return;
    }
    glUseProgram(mSprite.get());
    glUniformMatrix4fv(mSpriteViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(mSpriteTexture, 0);
    glUniform1i(mSpriteRound, 0);
    glBindVertexArray(mSpriteVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, mSpriteBuffer.get());
    glDisable(GL_CULL_FACE);
    // Depth testing stays on as drawView left it, so walls hide texts behind them, while the texts
    // leave no depth that would hide what is drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mSpriteVertices.size() * sizeof(SpriteVertex)),
                 mSpriteVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mSpriteVertices.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws one camera's view into the framebuffer the caller has bound. The order matters: opaque
// meshes lay down depth, the sky fills what is left, see-through meshes blend over both, and
// texts, particles and flares follow. mFrame and mDrawables must be filled first; the view's
// counts of drawn and culled meshes are reset here, so they describe the last view drawn.
void GlRenderer::drawView(RenderSystem& rs, const Camera& camera, int width, int height, const GlyphSource* glyphs) {
    const RenderSettings& settings = mFrame.settings;
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so it must be on or the old depth would remain.
    glDepthMask(GL_TRUE);
    glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const glm::mat4 viewProjection = camera.viewProjection(aspect);
    const Vec3 eye = camera.transform().position();
    const bool toTexture = !camera.targetTexture.empty();
    const std::size_t lighting = rs.quality().cheapLighting ? 1 : 0;
    const MeshProgram& opaque = mOpaque[lighting];
    const MeshProgram& clipped = mClipped[lighting];

    glActiveTexture(GL_TEXTURE1);
    // Stays on unit 1 for the whole view, while the materials change the texture on unit 0.
    glBindTexture(GL_TEXTURE_2D, mFrame.shadows ? mShadowTexture.get() : 0);

    // Meshes. The view mirrors Z (left-handed world), so front faces wind clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    mTransparent.clear();
    mOpaqueList.clear();
    mSkinnedList.clear();
    const Frustum view = Frustum::fromViewProjection(viewProjection);
    const Visibility& visibility = rs.visibility();
    const ViewPoint from =
        visibility.viewFrom(eye, settings, Visibility::pixelsPerRadian(static_cast<float>(height), camera.fieldOfView));
    mDrawnMeshes = 0;
    mCulledMeshes = 0;
    for (const Drawable& d : mDrawables) {
        const MeshRenderer* r = d.renderer;
        if (r->shadowMode == ShadowMode::shadowsOnly) {
            continue;
        }
        // The visibility test goes first; mayShow, which may have to look at every part of a
        // model, runs only for what passes it.
        if (!visibility.shows(from, d.bounds, d.room, r->drawDistance) || !mayShow(d, view)) {
            ++mCulledMeshes;
            continue;
        }
        ++mDrawnMeshes;
        // The first material decides for the whole mesh, so a model's parts are not split between
        // the lists.
        const bool transparent = !r->materials.empty() && isTransparent(r->materials.front());
        // A camera never shows its own picture: that would read the texture it draws into.
        if (toTexture && !r->materials.empty() && hasRenderTexture(r->materials.front())) {
            continue;
        }
        (transparent               ? mTransparent
         : r->skinned() != nullptr ? mSkinnedList
                                   : mOpaqueList)
            .push_back({&d, distance(Vec3(d.model[3]), eye)});
    }
    // Near to far, so the depth test spares the shading of what nearer meshes hide.
    std::sort(mOpaqueList.begin(), mOpaqueList.end(),
              [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
    // Set once for the whole list; each drawMesh then sends just its own transform, lights and
    // material.
    useMeshProgram(opaque, viewProjection, eye);
    for (const Queued& o : mOpaqueList) {
        drawMesh(opaque, *o.drawable);
    }
    if (!mSkinnedList.empty()) {
        const MeshProgram& skinned = mOpaqueSkinned[lighting];
        useMeshProgram(skinned, viewProjection, eye);
        for (const Queued& o : mSkinnedList) {
            drawMesh(skinned, *o.drawable);
        }
    }
    // Sky, after the opaque meshes: it shades only the pixels they left empty.
    glDepthMask(GL_FALSE);
    glUseProgram(mSky.get());
    // The inverse takes a point on the screen back to a direction in the world, from which the
    // sky's colour follows.
    glUniformMatrix4fv(mSkyInverse, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(mSkyTop, 1, glm::value_ptr(rgb(settings.skyTop)));
    glUniform3fv(mSkyHorizon, 1, glm::value_ptr(rgb(settings.skyHorizon)));
    glUniform3fv(mSkySun, 1, glm::value_ptr(mFrame.sunDirection));
    glUniform3fv(mSkySunColor, 1, glm::value_ptr(mFrame.sunColor));
    glBindVertexArray(mEmptyVao.get());
    glDisable(GL_CULL_FACE);
    // The depth buffer was cleared to 1. A sky lying exactly at that depth passes this test but
    // would fail the usual GL_LESS, which is put back after the draw.
    glDepthFunc(GL_LEQUAL);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);

    // Far to near, because blending mixes with what is already there. The distance is measured to
    // the object's origin, not to its nearest point.
    std::sort(mTransparent.begin(), mTransparent.end(),
              [](const Queued& a, const Queued& b) { return a.distance > b.distance; });
    if (!mTransparent.empty()) {
        useMeshProgram(clipped, viewProjection, eye);
        // See-through surfaces show from both sides: water from below, a window from indoors.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        bool additive = false;
        for (const Queued& t : mTransparent) {
            const MeshRenderer& r = *t.drawable->renderer;
            // Changes the blend function only where the kind changes. Gathering the additive ones
            // together would save switches but break the order by distance.
            if (const bool a = isAdditive(r.materials.front()); a != additive) {
                additive = a;
                glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
            if (r.skinned() != nullptr) {
                // Rare (a see-through skinned mesh): switch programs for it alone.
                useMeshProgram(mClippedSkinned[lighting], viewProjection, eye);
                drawMesh(mClippedSkinned[lighting], *t.drawable);
                // Makes the usual program current again and starts its light record afresh, as the
                // next mesh in the list expects both.
                useMeshProgram(clipped, viewProjection, eye);
                continue;
            }
            drawMesh(clipped, *t.drawable);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);

    if (glyphs != nullptr) {
        drawTexts(camera, viewProjection, *glyphs);
    }
    drawSprites(rs, camera, viewProjection);
}

// Draws a frame: the shared data for all views first, then the texture cameras, then the main
// camera to the window. Without a camera or a size it just clears the window to the horizon
// colour.
void GlRenderer::render(World& world, int width, int height, const GlyphSource* glyphs) {
    RenderSystem* rs = world.system<RenderSystem>();
    mFrame.settings = rs != nullptr ? rs->settings() : RenderSettings{};
    // A missing render system also leaves the camera null, so after the early return below rs can
    // be used without another check.
    Camera* camera = rs != nullptr ? rs->mainCamera() : nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (camera == nullptr || width <= 0 || height <= 0) {
        glViewport(0, 0, std::max(0, width), std::max(0, height));
        glClearColor(mFrame.settings.skyHorizon.r, mFrame.settings.skyHorizon.g, mFrame.settings.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    mFrame.time = world.clock().time();

    // The sun: the first enabled directional light.
    const Light* sun = nullptr;
    for (const Light* l : rs->lights()) {
        if (l->lightType == LightType::directional) {
            sun = l;
            break;
        }
    }
    // Without a sun a fixed direction is still given, so the shaders get a usable vector, but its
    // colour is black and it adds no light.
    mFrame.sunDirection = sun != nullptr ? sun->transform().forward() : normalizeSafe(Vec3{-0.4f, -1.0f, 0.3f});
    mFrame.sunColor = sun != nullptr ? rgb(sun->color, sun->intensity) : Vec3{0.0f};
    mFrame.shadows = sun != nullptr && sun->shadows;
    // Comes first because the shadow map and all the views are made from this list.
    collectDrawables(*rs);
    if (mFrame.shadows) {
        updateShadows(
            *rs, *camera,
            Visibility::pixelsPerRadian(static_cast<float>(height) * viewScale(*rs, mSoftware), camera->fieldOfView));
    } else {
        // The map is not followed while shadows are off, so it is marked stale and drawn in full
        // when they return.
        mShadowValid = false;
        mFrame.lightViewProjection = glm::mat4(1.0f);
    }

    // The point and spot lights that give light; each draw takes those that reach it.
    mFrame.drawLights = std::clamp(rs->quality().maxLights, 0, kMaxDrawLights);
    mFrame.lightCount = 0;
    for (const Light* l : rs->lights()) {
        // Lights beyond the frame's array are left out in list order. The negated comparison drops
        // a NaN intensity along with zero and negative ones.
        if (l->lightType == LightType::directional || mFrame.lightCount >= Frame::kMaxLights ||
            !(l->intensity > 0.0f)) {
            continue;
        }
        const auto i = static_cast<std::size_t>(mFrame.lightCount++);
        const Vec3 p = l->transform().position();
        const float range = std::max(0.01f, l->range);
        const Vec3 colour = rgb(l->color, l->intensity);
        mFrame.reach[i] = LightReach{p, range, colour, rs->visibility().litFrom(p)};
        // The spare fourth numbers carry the rest of the light: the range here, 2 for a spot or 1
        // for a point light with the colour, and the cosine of half the cone with the direction. A
        // cone of 60 degrees gives cos 30, about 0.866.
        mFrame.lightPosition[i] = Vec4{p, range};
        mFrame.lightColor[i] = Vec4{colour, l->lightType == LightType::spot ? 2.0f : 1.0f};
        mFrame.lightDirection[i] = Vec4{l->transform().forward(), std::cos(glm::radians(l->spotAngle * 0.5f))};
    }

    // Cameras with a target texture first, so this frame's materials show what they see.
    for (const Camera* c : rs->cameras()) {
        if (c->targetTexture.empty() || !c->isActiveAndEnabled()) {
            continue;
        }
        auto it = mRenderTextures.find(c->targetTexture);
        if (it == mRenderTextures.end()) {
            it = mRenderTextures.emplace(c->targetTexture, RenderTexture{}).first;
        }
        RenderTexture& rt = it->second;
        const bool resized = rt.target.width != c->targetWidth || rt.target.height != c->targetHeight;
        // Redraws every targetInterval frames: with 3, two frames are skipped and the third is
        // drawn. A new or resized picture is drawn at once, since its texture would otherwise have
        // no content.
        if (rt.drawn && !resized && ++rt.framesSinceDrawn < c->targetInterval) {
            continue;
        }
        ensureTarget(rt.target, c->targetWidth, c->targetHeight);
        renderCamera(*rs, *c, rt.target.fbo.get(), rt.pictures, rt.target.width, rt.target.height, glyphs);
        rt.drawn = true;
        rt.framesSinceDrawn = 0;
    }
    // Framebuffer 0 is the window. The view comes last and ends with the window bound, ready for
    // whatever is drawn over it.
    renderCamera(*rs, *camera, 0, mPictures, width, height, glyphs);
}

// Draws a camera and its image steps to the destination. Both pictures, the steps and the scale
// are settled here; drawView knows only the size it is given.
void GlRenderer::renderCamera(RenderSystem& rs, const Camera& camera, GLuint destination,
                              std::array<Target, 2>& pictures, int width, int height, const GlyphSource* glyphs) {
    // Straight to the destination, or through an offscreen picture while image passes follow or
    // the main view renders at a reduced scale.
    rs.imageSteps(camera, mSteps);
    // The reduced scale is for the view in the window; cameras with a target texture keep the size
    // they ask for.
    const float scale = camera.targetTexture.empty() ? viewScale(rs, mSoftware) : 1.0f;
    if (!mScaleLogged && camera.targetTexture.empty() && mSoftware && rs.renderScale() <= 0.0f && scale < 1.0f) {
        mScaleLogged = true;
        log::info("OpenGL runs in software: the 3D view renders at {} % of the window and is scaled up to it "
                  "(the setting /video/renderScale chooses another scale)",
                  static_cast<int>(std::lround(scale * 100.0f)));
    }
    if (mSteps.empty() && scale >= 1.0f) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        drawView(rs, camera, width, height, glyphs);
        return;
    }
    // At a scale of 0.5 a window of 1280 by 720 is drawn as 640 by 360. Rounding could reach 0 for
    // a tiny window, hence the lower limit of 1.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    for (Target& t : pictures) {
        ensureTarget(t, w, h);
    }
    // Bound after ensureTarget, which leaves the window bound whenever it has to make a picture.
    glBindFramebuffer(GL_FRAMEBUFFER, pictures[0].fbo.get());
    drawView(rs, camera, w, h, glyphs);
    runImageSteps(pictures, destination, w, h, width, height);
}

// Runs the steps that renderCamera left in mSteps, passing the view back and forth between the two
// pictures. mPass holds the state of this run, through which blit knows where to read and write.
void GlRenderer::runImageSteps(std::array<Target, 2>& pictures, GLuint destination, int width, int height,
                               int destinationWidth, int destinationHeight) {
    mPass = Pass{&pictures, destination, width, height, destinationWidth, destinationHeight, 0, false, false};
    for (std::size_t i = 0; i < mSteps.size(); ++i) {
        const ImageStep& step = mSteps[i];
        if (step.effect != nullptr) {
            // The last step, if it is an effect, writes straight to the destination and saves a
            // copy.
            mPass.toDestination = i + 1 == mSteps.size();
            blit(&step.effect->material);
        } else if (step.hook != nullptr) {
            // A hook may blit any number of times, so none of its blits can be taken for the last
            // one. Its result stays in a picture and the copy after the loop delivers it.
            mPass.toDestination = false;
            RenderImage image(*this, width, height);
            step.hook->onRenderImage(image);
        }
    }
    // Reached when the last step was not an effect, or when there were no steps and the view was
    // drawn at a reduced scale: a plain copy scales it to the destination.
    if (!mPass.done) {
        mPass.toDestination = true;
        blit(nullptr);
    }
    // With no pictures set, a blit outside a run returns at once.
    mPass = Pass{};
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, destinationWidth, destinationHeight);
}

// Draws the current picture through a material, or as a plain copy for null, into the other
// picture or the destination.
void GlRenderer::blit(const Material* material) {
    if (mPass.pictures == nullptr || mPass.done) {
        return; // outside an image pass, or after its last blit
    }
    std::array<Target, 2>& pictures = *mPass.pictures;
    const auto source = static_cast<std::size_t>(mPass.source);
    // The pictures take turns: reading 0 writes 1, and the next blit reads 1 and writes 0. A
    // texture is so not read while it is being drawn into.
    const std::size_t next = 1 - source;
    const GLuint fbo = mPass.toDestination ? mPass.destination : pictures[next].fbo.get();
    drawFullScreen(material, pictures[source].color.get(), mPass.width, mPass.height, fbo,
                   mPass.toDestination ? mPass.destinationWidth : mPass.width,
                   mPass.toDestination ? mPass.destinationHeight : mPass.height);
    if (mPass.toDestination) {
        mPass.done = true;
    } else {
        mPass.source = static_cast<int>(next);
    }
}

// Looks a location up by name and asks GL only the first time. A name the shader lacks is kept as
// -1, which GL ignores when a value is set.
GLint GlRenderer::EffectProgram::uniform(const std::string& name) {
    for (const auto& [known, location] : uniforms) {
        if (known == name) {
            return location;
        }
    }
    uniforms.emplace_back(name, glGetUniformLocation(program.get(), name.c_str()));
    return uniforms.back().second;
}

// Loads and compiles an effect on first use. A failed one stays in the cache with its flag set, so
// the file is not read again and the error is logged once; callers must check the flag before they
// draw with it.
GlRenderer::Effect* GlRenderer::effect(const std::string& shader) {
    if (auto it = mEffects.find(shader); it != mEffects.end()) {
        return &it->second;
    }
    Effect& e = mEffects[shader];
    const std::filesystem::path file = mShaderDirectory / (shader + ".frag");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && text.str().empty()) {
        log::error("image effect \"{}\" is skipped: its shader {} cannot be read", shader, file.string());
        e.failed = true;
        return &e;
    }
    const std::string body = text.str();
    std::vector<gl::EffectPass> passes;
    std::string error;
    if (!gl::effectPasses(body, passes, error)) {
        log::error("image effect \"{}\" is skipped: {} {}", shader, file.string(), error);
        e.failed = true;
        return &e;
    }
    // All passes come from one source file. A reduced pass is compiled with its own name defined,
    // the final pass with no define, and the prelude goes in front of both.
    auto build = [&](EffectProgram& p, const std::string& define) {
        const std::string source = std::string(gl::kEffectPrelude) + define + body;
        p.program = gl::Program(gl::compileProgram(gl::kFullScreenVertex, source.c_str(), mEs, error));
        if (p.program.get() == 0) {
            return false;
        }
        p.mainTex = glGetUniformLocation(p.program.get(), "_MainTex");
        p.passTex = glGetUniformLocation(p.program.get(), "_PassTex");
        p.screenParams = glGetUniformLocation(p.program.get(), "_ScreenParams");
        p.time = glGetUniformLocation(p.program.get(), "_Time");
        return true;
    };
    e.stages.resize(passes.size());
    for (std::size_t i = 0; i < passes.size(); ++i) {
        e.stages[i].divisor = passes[i].divisor;
        if (!build(e.stages[i].program, "#define " + passes[i].name + " 1\n")) {
            log::error("image effect \"{}\" is skipped: {} does not build with {}: {}", shader, file.string(),
                       passes[i].name, error);
            e.failed = true;
            return &e;
        }
    }
    if (!build(e.program, "")) {
        log::error("image effect \"{}\" is skipped: {} does not build: {}", shader, file.string(), error);
        e.failed = true;
    }
    return &e;
}

// Draws one pass of an effect. The caller has already turned off depth and blending and bound the
// empty vertex array; source is read as _MainTex and the result of an earlier pass as _PassTex.
void GlRenderer::drawEffect(EffectProgram& p, const Material& material, GLuint source, GLuint passed,
                            GLuint destination, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, width, height);
    const GLuint program = p.program.get();
    glUseProgram(program);
    glUniform1i(p.mainTex, 0);
    glUniform1i(p.passTex, 1);
    // The size and its reciprocals: a target of 640 by 360 gives 640, 360, 1/640 and 1/360, so a
    // shader can step by one pixel without dividing.
    glUniform4f(p.screenParams, static_cast<float>(width), static_cast<float>(height),
                1.0f / static_cast<float>(std::max(1, width)), 1.0f / static_cast<float>(std::max(1, height)));
    glUniform1f(p.time, mFrame.time);
    for (const auto& [name, value] : material.floats()) {
        glUniform1f(p.uniform(name), value);
    }
    for (const auto& [name, value] : material.colors()) {
        glUniform4f(p.uniform(name), value.r, value.g, value.b, value.a);
    }
    // Unit 0 is the picture and 1 the reduced passes' result; the material's textures follow.
    GLint unit = 2;
    for (const auto& [name, value] : material.textures()) {
        // The two reserved names already have units, and the material's own textures get units 2
        // to 7, so at most six of them are bound.
        if (name == "_MainTex" || name == "_PassTex" || unit > 7) {
            continue;
        }
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture(value));
        glBindSampler(static_cast<GLuint>(unit), mEffectSamplerRepeat.get());
        glUniform1i(p.uniform(name), unit++);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, passed);
    glBindSampler(1, mEffectSampler.get());
    // Unit 0 comes last so that it is the active one afterwards.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindSampler(0, mEffectSampler.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // A sampler left bound would override the settings of any texture later bound to its unit,
    // such as the repeat of mesh textures or the depth comparison of the shadow map.
    for (GLint u = 0; u < unit; ++u) {
        glBindSampler(static_cast<GLuint>(u), 0);
    }
}

// Fills the destination from source with an effect or a plain copy. Depth testing and depth writes
// are switched back on at the end, while culling and blending stay off.
void GlRenderer::drawFullScreen(const Material* material, GLuint source, int sourceWidth, int sourceHeight,
                                GLuint destination, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(mEmptyVao.get());
    // A null material or a failed effect ends in the plain copy, so a broken shader loses its look
    // but not the picture.
    Effect* e = material != nullptr ? effect(material->shader()) : nullptr;
    if (e != nullptr && !e->failed) {
        // The reduced passes in turn, each reading the one before (the first reads the picture).
        GLuint passed = 0;
        GLuint input = source;
        for (EffectStage& stage : e->stages) {
            // Measured from the source: a picture of 1280 by 720 with a divisor of 4 gives a stage
            // of 320 by 180. The limit of 1 keeps a tiny picture from shrinking to nothing.
            const int w = std::max(1, sourceWidth / stage.divisor);
            const int h = std::max(1, sourceHeight / stage.divisor);
            ensureTarget(stage.picture, w, h);
            drawEffect(stage.program, *material, input, passed, stage.picture.fbo.get(), w, h);
            passed = stage.picture.color.get();
            input = passed;
        }
        // The final pass gets the full picture again as its main texture, with the last reduced
        // result beside it, or texture 0 if the effect has no reduced passes.
        drawEffect(e->program, *material, source, passed, destination, width, height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        glViewport(0, 0, width, height);
        glUseProgram(mCopy.get());
        glUniform1i(mCopyMainTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace platform
