#pragma once
// GLSL sources of the window renderer, written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00; compileProgram adds the one #version prelude for the context at hand.

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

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

/// A reduced pass an image effect runs before its full-size one, declared in its file by a line
/// `#pragma pass NAME DIVISOR` (GL compilers ignore pragmas they do not know): the file is built
/// once more with NAME defined, and that program draws a picture of 1/DIVISOR of the size.
struct EffectPass {
    std::string name;
    int divisor = 1;
};
inline constexpr int kMaxEffectPasses = 8;
inline constexpr int kMaxEffectDivisor = 16;
/// The passes `source` declares, in order; false with `error` ("line N: ...") on a malformed
/// declaration, more than kMaxEffectPasses, or a name given twice.
bool effectPasses(std::string_view source, std::vector<EffectPass>& passes, std::string& error);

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
void deleteSampler(GLuint id);

using Program = Name<deleteProgram>;
using Buffer = Name<deleteBuffer>;
using VertexArray = Name<deleteVertexArray>;
using Texture = Name<deleteTexture>;
using Framebuffer = Name<deleteFramebuffer>;
using Sampler = Name<deleteSampler>;

} // namespace platform::gl
