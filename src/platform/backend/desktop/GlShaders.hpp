#pragma once
// GLSL sources of the window renderer, written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00; compileProgram adds the one #version prelude for the context at hand.

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
/// A full-screen triangle with vUv over 0..1.
extern const char* const kFullScreenVertex;
/// What every image-effect fragment shader starts with: vUv, fragColor, _MainTex (the source
/// picture), _ScreenParams (width, height, 1 / width, 1 / height) and _Time (seconds).
extern const char* const kEffectPrelude;
/// Copies _MainTex as it is.
extern const char* const kCopyFragment;

/// Compiles and links; 0 with `error` set (the GL log and which stage) on failure.
GLuint compileProgram(const char* vertex, const char* fragment, bool es, std::string& error);

/// An owned GL object name, deleted with its deleter when the owner goes.
template <void (*Delete)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint id) : mId(id) {}
    Name(Name&& o) noexcept : mId(o.mId) { o.mId = 0; }
    Name& operator=(Name&& o) noexcept {
        if (this != &o) {
            reset();
            mId = o.mId;
            o.mId = 0;
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    ~Name() { reset(); }
    void reset() {
        if (mId != 0) {
            Delete(mId);
            mId = 0;
        }
    }
    GLuint get() const { return mId; }

private:
    GLuint mId = 0;
};

void deleteProgram(GLuint id);
void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);

using Program = Name<deleteProgram>;
using Buffer = Name<deleteBuffer>;
using VertexArray = Name<deleteVertexArray>;
using Texture = Name<deleteTexture>;
using Framebuffer = Name<deleteFramebuffer>;

} // namespace platform::gl
