#pragma once
// Draws a world's render model with OpenGL 3.3 core: sky, the sun's shadow map, lit and fogged
// meshes with up to eight point and spot lights, transparent meshes back to front, particles as
// billboards and lens flares as sprites. Needs a current GL context for its whole life.

#include "platform/backend/desktop/GlShaders.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Mesh.hpp"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
class RenderSystem;
class Camera;
class MeshRenderer;

class GlRenderer {
public:
    /// Compiles the shaders and uploads the primitives; false with `error` on failure.
    bool init(bool es, std::string& error);
    /// Renders the main camera's view into the current framebuffer of `width` x `height` pixels.
    /// Without a main camera the sky colour fills the screen.
    void render(World& world, int width, int height);
    /// The GL texture of a named texture (built-in textures; unknown names give white).
    GLuint texture(std::string_view name);

private:
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei count = 0;
    };
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, uvScale, texture, shadowMap, color, unlit,
            ambient, sunDirection, sunColor, shadows, shadowTexel, lightCount, lightPosition, lightColor,
            lightDirection, cameraPosition, fogColor, fog;
    };
    struct Transparent {
        const MeshRenderer* renderer;
        float distance;
    };
    struct SpriteVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };

    void uploadPrimitive(PrimitiveKind kind);
    void ensureShadowMap(int size);
    void drawShadows(RenderSystem& rs, const glm::mat4& lightViewProjection);
    void drawMesh(const MeshRenderer& r);
    void drawSprites(RenderSystem& rs, const Camera& camera, const glm::mat4& viewProjection, Vec2 screen);

    gl::Program mMesh;
    gl::Program mShadow;
    gl::Program mSky;
    gl::Program mSprite;
    MeshUniforms mU{};
    GLint mShadowModel = -1, mShadowLightViewProjection = -1;
    GLint mSkyInverse = -1, mSkyTop = -1, mSkyHorizon = -1, mSkySun = -1, mSkySunColor = -1;
    GLint mSpriteViewProjection = -1, mSpriteTexture = -1, mSpriteRound = -1;
    std::array<GpuMesh, 6> mPrimitives;
    std::map<std::string, gl::Texture, std::less<>> mTextures;
    gl::VertexArray mEmptyVao;
    gl::VertexArray mSpriteVao;
    gl::Buffer mSpriteBuffer;
    std::vector<SpriteVertex> mSpriteVertices;
    std::vector<Transparent> mTransparent;
    gl::Framebuffer mShadowFbo;
    gl::Texture mShadowTexture;
    int mShadowSize = 0;
};

} // namespace platform
