#include "platform/backend/desktop/GlRenderer.hpp"

#include "platform/render/RenderSystem.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/World.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr std::array<PrimitiveKind, 6> kKinds{PrimitiveKind::cube,     PrimitiveKind::sphere, PrimitiveKind::capsule,
                                              PrimitiveKind::cylinder, PrimitiveKind::plane,  PrimitiveKind::quad};

bool isTransparent(const Material& m) {
    return m.shader() == "Unlit/Transparent" || m.shader().starts_with("Particles/") || m.shader() == "Sprite" ||
           m.getColor("_Color").a < 0.999f;
}

bool isUnlit(const Material& m) {
    return m.shader().starts_with("Unlit") || m.shader().starts_with("Particles/");
}

Vec3 rgb(Color c, float k = 1.0f) {
    return {c.r * k, c.g * k, c.b * k};
}

} // namespace

bool GlRenderer::init(bool es, std::string& error) {
    mMesh = gl::Program(gl::compileProgram(gl::kMeshVertex, gl::kMeshFragment, es, error));
    if (mMesh.get() == 0) {
        error = "mesh shader: " + error;
        return false;
    }
    mShadow = gl::Program(gl::compileProgram(gl::kShadowVertex, gl::kShadowFragment, es, error));
    mSky = gl::Program(gl::compileProgram(gl::kSkyVertex, gl::kSkyFragment, es, error));
    mSprite = gl::Program(gl::compileProgram(gl::kSpriteVertex, gl::kSpriteFragment, es, error));
    if (mShadow.get() == 0 || mSky.get() == 0 || mSprite.get() == 0) {
        return false;
    }
    const GLuint p = mMesh.get();
    auto loc = [p](const char* name) { return glGetUniformLocation(p, name); };
    mU = {loc("uModel"),
          loc("uNormalMatrix"),
          loc("uViewProjection"),
          loc("uLightViewProjection"),
          loc("uUvScale"),
          loc("uTexture"),
          loc("uShadowMap"),
          loc("uColor"),
          loc("uUnlit"),
          loc("uAmbient"),
          loc("uSunDirection"),
          loc("uSunColor"),
          loc("uShadows"),
          loc("uShadowTexel"),
          loc("uLightCount"),
          loc("uLightPosition[0]"),
          loc("uLightColor[0]"),
          loc("uLightDirection[0]"),
          loc("uCameraPosition"),
          loc("uFogColor"),
          loc("uFog")};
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
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    mEmptyVao = gl::VertexArray(vao);

    glGenVertexArrays(1, &vao);
    mSpriteVao = gl::VertexArray(vao);
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    mSpriteBuffer = gl::Buffer(vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    mSpriteVertices.reserve(6 * 4096);
    mTransparent.reserve(256);
    for (const std::string& name : builtinTextureNames()) {
        texture(name);
    }
    return true;
}

void GlRenderer::uploadPrimitive(PrimitiveKind kind) {
    const Mesh mesh = makePrimitive(kind);
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 8);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = mesh.normals[i];
        const Vec2 uv = mesh.uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh& g = mPrimitives[static_cast<std::size_t>(kind)];
    GLuint ids[2] = {0, 0};
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, ids);
    g.vao = gl::VertexArray(vao);
    g.vertices = gl::Buffer(ids[0]);
    g.indices = gl::Buffer(ids[1]);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, ids[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ids[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

GLuint GlRenderer::texture(std::string_view name) {
    if (auto it = mTextures.find(name); it != mTextures.end()) {
        return it->second.get();
    }
    const TextureDesc* desc = builtinTexture(name);
    if (desc == nullptr) {
        return texture("white");
    }
    const Image img = makeTexture(*desc);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    mTextures.emplace(std::string(name), gl::Texture(id));
    return id;
}

void GlRenderer::ensureShadowMap(int size) {
    if (size == mShadowSize) {
        return;
    }
    mShadowSize = size;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    mShadowTexture = gl::Texture(tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    mShadowFbo = gl::Framebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::drawShadows(RenderSystem& rs, const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFbo.get());
    glViewport(0, 0, mShadowSize, mShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(mShadow.get());
    glUniformMatrix4fv(mShadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    for (const MeshRenderer* r : rs.renderers()) {
        if (r->shadowMode == ShadowMode::off || (!r->materials.empty() && isTransparent(r->materials.front()))) {
            continue;
        }
        const GpuMesh& g = mPrimitives[static_cast<std::size_t>(r->primitive())];
        glUniformMatrix4fv(mShadowModel, 1, GL_FALSE, glm::value_ptr(r->transform().localToWorld()));
        glBindVertexArray(g.vao.get());
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::drawMesh(const MeshRenderer& r) {
    static const Material kDefault;
    const Material& m = r.materials.empty() ? kDefault : r.materials.front();
    const glm::mat4 model = r.transform().localToWorld();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(mU.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(mU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Color c = m.getColor("_Color");
    const Color tint = m.hasColor("_TintColor") ? m.getColor("_TintColor") : Color::white();
    glUniform4f(mU.color, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    glUniform1i(mU.unlit, isUnlit(m) ? 1 : 0);
    // Textures repeat about once a metre on big surfaces, whatever the object's scale.
    const Vec3 s = r.transform().lossyScale();
    const float tiling = m.getFloat("_Tiling");
    const bool world = tiling > 0.0f;
    glUniform2f(mU.uvScale, world ? std::max(s.x, s.z) * tiling : 1.0f, world ? std::max(s.y, s.z) * tiling : 1.0f);
    const std::string& tex = m.getTexture("_MainTex");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(tex.empty() ? std::string_view("white") : std::string_view(tex)));
    const GpuMesh& g = mPrimitives[static_cast<std::size_t>(r.primitive())];
    glBindVertexArray(g.vao.get());
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::drawSprites(RenderSystem& rs, const Camera& camera, const glm::mat4& viewProjection, Vec2 screen) {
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
        mSpriteVertices.insert(mSpriteVertices.end(), {v0, v1, v2, v0, v2, v3});
    };
    glUseProgram(mSprite.get());
    glUniformMatrix4fv(mSpriteViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(mSpriteTexture, 0);
    glBindVertexArray(mSpriteVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, mSpriteBuffer.get());
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const ParticleEmitter* e : rs.emitters()) {
        mSpriteVertices.clear();
        for (int i = 0; i < e->particleCount(); ++i) {
            const ParticleEmitter::Particle& p = e->particles()[static_cast<std::size_t>(i)];
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            quad(p.position, lerp(e->startSize, e->endSize, t), lerp(e->startColor, e->endColor, t));
        }
        if (mSpriteVertices.empty()) {
            continue;
        }
        glBlendFunc(GL_SRC_ALPHA, e->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture(e->texture));
        glUniform1i(mSpriteRound, 1);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mSpriteVertices.size() * sizeof(SpriteVertex)),
                     mSpriteVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mSpriteVertices.size()));
    }
    // Flares: glows that keep their size on screen, drawn over everything.
    mSpriteVertices.clear();
    for (const LensFlare* f : rs.flares()) {
        const Vec3 p = f->transform().position();
        const float distanceToEye = distance(p, eye);
        if (glm::dot(p - eye, camera.transform().forward()) <= 0.0f) {
            continue;
        }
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
    (void)screen;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::render(World& world, int width, int height) {
    RenderSystem* rs = world.system<RenderSystem>();
    const RenderSettings settings = rs != nullptr ? rs->settings() : RenderSettings{};
    glViewport(0, 0, width, height);
    glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = rs != nullptr ? rs->mainCamera() : nullptr;
    if (camera == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProjection = camera->viewProjection(aspect);
    const Vec3 eye = camera->transform().position();

    // The sun: the first enabled directional light.
    const Light* sun = nullptr;
    for (const Light* l : rs->lights()) {
        if (l->lightType == LightType::directional) {
            sun = l;
            break;
        }
    }
    const Vec3 sunDirection = sun != nullptr ? sun->transform().forward() : normalizeSafe(Vec3{-0.4f, -1.0f, 0.3f});
    const Vec3 sunColor = sun != nullptr ? rgb(sun->color, sun->intensity) : Vec3{0.0f};

    const QualityProfile& q = rs->quality();
    glm::mat4 lightViewProjection(1.0f);
    const bool shadows = sun != nullptr && sun->shadows;
    if (shadows) {
        ensureShadowMap(q.shadowMapSize);
        const float r = q.shadowDistance;
        const Vec3 centre = eye + camera->transform().forward() * (r * 0.4f);
        const Vec3 from = centre - sunDirection * (r * 2.0f);
        const Vec3 up = std::abs(sunDirection.y) > 0.95f ? kWorldForward : kWorldUp;
        lightViewProjection = glm::ortho(-r, r, -r, r, 0.1f, r * 4.0f) * glm::lookAt(from, centre, up);
        drawShadows(*rs, lightViewProjection);
        glViewport(0, 0, width, height);
    }

    // Meshes. The view mirrors Z (left-handed world), so front faces wind clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glUseProgram(mMesh.get());
    glUniformMatrix4fv(mU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(mU.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform1i(mU.texture, 0);
    glUniform1i(mU.shadowMap, 1);
    glUniform3fv(mU.ambient, 1, glm::value_ptr(rgb(settings.ambient)));
    glUniform3fv(mU.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(mU.sunColor, 1, glm::value_ptr(sunColor));
    glUniform1i(mU.shadows, shadows ? 1 : 0);
    glUniform1f(mU.shadowTexel, mShadowSize > 0 ? 1.0f / static_cast<float>(mShadowSize) : 0.0f);
    glUniform3fv(mU.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(mU.fogColor, 1, glm::value_ptr(rgb(settings.fogColor)));
    glUniform3f(mU.fog, settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? mShadowTexture.get() : 0);

    // The nearest point and spot lights, up to the quality level's budget.
    std::array<Vec4, 8> lightPosition{};
    std::array<Vec4, 8> lightColor{};
    std::array<Vec4, 8> lightDirection{};
    int lightCount = 0;
    for (const Light* l : rs->lights()) {
        if (l->lightType == LightType::directional || lightCount >= q.maxLights || l->intensity <= 0.0f) {
            continue;
        }
        const Vec3 p = l->transform().position();
        lightPosition[static_cast<std::size_t>(lightCount)] = Vec4{p, std::max(0.01f, l->range)};
        lightColor[static_cast<std::size_t>(lightCount)] =
            Vec4{rgb(l->color, l->intensity), l->lightType == LightType::spot ? 2.0f : 1.0f};
        lightDirection[static_cast<std::size_t>(lightCount)] =
            Vec4{l->transform().forward(), std::cos(glm::radians(l->spotAngle * 0.5f))};
        ++lightCount;
    }
    glUniform1i(mU.lightCount, lightCount);
    glUniform4fv(mU.lightPosition, 8, glm::value_ptr(lightPosition[0]));
    glUniform4fv(mU.lightColor, 8, glm::value_ptr(lightColor[0]));
    glUniform4fv(mU.lightDirection, 8, glm::value_ptr(lightDirection[0]));

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    mTransparent.clear();
    for (const MeshRenderer* r : rs->renderers()) {
        if (r->shadowMode == ShadowMode::shadowsOnly) {
            continue;
        }
        if (!r->materials.empty() && isTransparent(r->materials.front())) {
            mTransparent.push_back({r, distance(r->transform().position(), eye)});
            continue;
        }
        drawMesh(*r);
    }
    // Sky, after the opaque meshes: it shades only the pixels they left empty.
    glDepthMask(GL_FALSE);
    glUseProgram(mSky.get());
    glUniformMatrix4fv(mSkyInverse, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(mSkyTop, 1, glm::value_ptr(rgb(settings.skyTop)));
    glUniform3fv(mSkyHorizon, 1, glm::value_ptr(rgb(settings.skyHorizon)));
    glUniform3fv(mSkySun, 1, glm::value_ptr(sunDirection));
    glUniform3fv(mSkySunColor, 1, glm::value_ptr(sunColor));
    glBindVertexArray(mEmptyVao.get());
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glUseProgram(mMesh.get());

    std::sort(mTransparent.begin(), mTransparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Transparent& t : mTransparent) {
        drawMesh(*t.renderer);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);

    drawSprites(*rs, *camera, viewProjection, Vec2{static_cast<float>(width), static_cast<float>(height)});
}

} // namespace platform
