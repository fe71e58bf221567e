/*
 * Holds the GLSL text the window renderer draws with and turns such text into linked GL programs.
 * The strings carry no #version line and pick variants by #ifdef, so any define has to be in the
 * text already when it reaches compileProgram, which compiles both stages through compileStage and
 * links them. effectPasses works on text alone and needs no GL context; the compile and delete
 * functions need a current one.
 */
#include "platform/backend/desktop/GlShaders.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace platform::gl {

// Name takes its deleter as a template argument of type void (*)(GLuint). The glDelete functions
// for the other objects take a count and an array, and libepoxy's GL names stand for function
// pointers filled at run time, so each kind needs a plain function of its own.
void deleteProgram(GLuint id) {
    glDeleteProgram(id);
}
void deleteSampler(GLuint id) {
    glDeleteSamplers(1, &id);
}
void deleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void deleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void deleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
void deleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}

// With SKINNED the bones replace uModel and uNormalMatrix altogether. The weights are used as
// given, so they must add up to 1 or the vertex is scaled, and joint indices must lie in 0..63.
// vNormal may leave here with any length, as the fragment stage normalizes it; vShadow is likewise
// divided by w only there.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef SKINNED
// Up to four bones a vertex: each bone's matrix takes the vertex from the model at rest to the
// world as the bone has it now.
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uBones[64];
#endif
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
#ifdef SKINNED
    mat4 skin = aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
                aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)];
    vec4 world = skin * vec4(aPosition, 1.0);
    vNormal = mat3(skin) * aNormal;
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
#endif
    vWorld = world.xyz;
    vUv = aUv * uUvScale;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// uSunDirection points the way the light travels, hence the minus signs. A light's range is in
// uLightPosition.w: at d = 5 of range 10 the falloff is (1 - 0.5)^2 = 0.25. uLightColor.w above
// 1.5 marks a spot, with the cosine of its rim in uLightDirection.w: for a rim of 0.8, full
// strength is reached at a cosine of 0.85. Points outside the shadow map count as lit. uFog holds
// start, end and switch: with 10 and 30, a distance of 20 gives half fog.
const char* const kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uShadows;
uniform float uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDirection[8];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec3 uEmission;

float sunShadow(vec3 n) {
    if (uShadows == 0) {
        return 1.0;
    }
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    float bias = max(0.0015 * (1.0 - dot(n, -uSunDirection)), 0.0005);
#if defined(CHEAP_LIGHTING) || defined(ONE_SHADOW_TAP)
    // One tap: the linear filter's own 2x2 comparison is the only softening.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    // Four taps, each already a 2x2 comparison with linear filtering: soft edges for little cost.
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return lit * 0.25;
#endif
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
#ifdef ALPHA_CLIP
    if (albedo.a < 0.02) {
        discard;
    }
#endif
    vec3 colour = albedo.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 view = normalize(uCameraPosition - vWorld);
        vec3 light = uAmbient;
        float sun = max(dot(n, -uSunDirection), 0.0);
#ifdef CHEAP_LIGHTING
        float highlight = 0.0;
#else
        vec3 halfway = normalize(view - uSunDirection);
        float highlight = pow(max(dot(n, halfway), 0.0), 32.0) * 0.15 * sun;
#endif
        float shade = sunShadow(n);
        light += uSunColor * (sun + highlight) * shade;
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) {
                break;
            }
            vec3 toLight = uLightPosition[i].xyz - vWorld;
            float d = length(toLight);
            float range = uLightPosition[i].w;
            if (d >= range) {
                continue;
            }
            vec3 l = toLight / max(d, 0.0001);
            float fall = 1.0 - d / range;
            fall *= fall;
            if (uLightColor[i].w > 1.5) {
                float c = dot(-l, uLightDirection[i].xyz);
                float edge = uLightDirection[i].w;
                fall *= clamp((c - edge) / max(1.0 - edge, 0.0001) * 4.0, 0.0, 1.0);
            }
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall;
        }
        colour *= light;
    }
    colour += uEmission;
    if (uFog.z > 0.5) {
        float d = length(uCameraPosition - vWorld);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        colour = mix(colour, uFogColor, f);
    }
    fragColor = vec4(colour, albedo.a);
}
)";

// The skinning has to match kMeshVertex, or a shadow would part from its mesh. The attribute
// locations match too, so a vertex array laid out for the mesh also fits here.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef SKINNED
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uBones[64];
#endif
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
#ifdef SKINNED
    mat4 skin = aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
                aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)];
    gl_Position = uLightViewProjection * skin * vec4(aPosition, 1.0);
#else
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
#endif
}
)";

const char* const kShadowFragment = R"(
precision highp float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), so a draw of three vertices
// without attributes covers the screen. A depth of 0.9999 keeps the sky just short of the far
// plane, where it still passes a less-than test against a depth buffer cleared to 1.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The view ray through a point of the screen is affine in the screen position, so the three
    // corners' rays interpolate exactly and the sky's pixels skip the unprojection.
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The interpolated ray has no unit length, so it is normalized for each pixel. Below the horizon
// the colour reaches its darkest, 0.55 of uSkyHorizon, once dir.y falls to -1/3. The power of 600
// keeps the sun small: about 0.91 of its colour at 1 degree off its centre, 0.10 at 5 degrees.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(max(up, 0.0), 0.6));
    sky = mix(sky, uSkyHorizon * 0.55, clamp(-up * 3.0, 0.0, 1.0));
    float sun = pow(max(dot(dir, -uSunDirection), 0.0), 600.0);
    fragColor = vec4(sky + uSunColor * sun, 1.0);
}
)";

// There is no model matrix: the vertices must come already placed in the world.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The round fade is measured in vUv, so it needs a quad whose UVs run over the full 0..1. At
// (0.75, 0.5) r is 0.5 and alpha is halved; from the middle of an edge out to the corners it is 0.
const char* const kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uRound;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uRound != 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// Uses the same three corners as kSkyVertex. Their UVs are (0,0), (2,0) and (0,2), and clipping to
// the screen leaves the 0..1 part.
const char* const kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Goes in front of an effect's own text. Its vUv is the output of kFullScreenVertex, so the name
// and type must stay the same in both.
const char* const kEffectPrelude = R"(
precision highp float;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _ScreenParams;
uniform float _Time;
)";

// Not a whole shader: it declares nothing itself and compiles only behind kEffectPrelude.
const char* const kCopyFragment = R"(
void main() {
    fragColor = texture(_MainTex, vUv);
}
)";

namespace {

// Returns a shader the caller must delete, or 0 with `error` set and nothing left to delete. The
// version line goes in as a string of its own, which GL joins with `source`; it has to come first,
// since GLSL allows only blanks and comments before #version.
GLuint compileStage(GLenum stage, const char* source, bool es, std::string& error) {
    const char* prelude = es ? "#version 300 es\n" : "#version 330 core\n";
    const char* sources[2] = {prelude, source};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so that log.data() is an ended string even when the driver
        // reports no log.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

namespace {

// '\r' counts as a blank because effectPasses splits at '\n' only: in a file with CRLF line ends
// it would otherwise stick to the divisor and make it malformed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next word of `line` from `at`, skipping the blanks before it; empty at the line's end.
std::string_view nextWord(std::string_view line, std::size_t& at) {
    while (at < line.size() && isSpace(line[at])) {
        ++at;
    }
    const std::size_t start = at;
    while (at < line.size() && !isSpace(line[at])) {
        ++at;
    }
    return line.substr(start, at - start);
}

// The name is to be defined as a macro, so it has to be a valid one: "blur2" passes, "2blur" and
// an empty word do not.
bool isIdentifier(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) {
        return false;
    }
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

bool effectPasses(std::string_view source, std::vector<EffectPass>& passes, std::string& error) {
    passes.clear();
    int lineNumber = 0;
    std::size_t begin = 0;
    while (begin < source.size()) {
        std::size_t end = source.find('\n', begin);
        // A last line without '\n' ends at the end of the source. With npos left in place, end + 1
        // would wrap to 0 and the scan would start over for ever.
        end = end == std::string_view::npos ? source.size() : end;
        const std::string_view line = source.substr(begin, end - begin);
        begin = end + 1;
        ++lineNumber;
        std::size_t at = 0;
        // Each nextWord moves `at` on, so the order of the two calls matters; the second runs only
        // when the first word matched.
        if (nextWord(line, at) != "#pragma" || nextWord(line, at) != "pass") {
            continue;
        }
        const std::string_view name = nextWord(line, at);
        const std::string_view number = nextWord(line, at);
        int divisor = 0;
        const auto [last, status] = std::from_chars(number.data(), number.data() + number.size(), divisor);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // from_chars reports an empty or overflowing number in `status`, while `last` catches
        // trailing characters as in "2x". The closing nextWord refuses a further word: "blur 4" is
        // accepted, "blur 4 x" and "blur 17" are not.
        if (!isIdentifier(name) || status != std::errc{} || last != number.data() + number.size() || divisor < 1 ||
            divisor > kMaxEffectDivisor || !nextWord(line, at).empty()) {
            error = where + "expected \"#pragma pass NAME DIVISOR\" with a DIVISOR from 1 to " +
                    std::to_string(kMaxEffectDivisor);
            return false;
        }
        if (std::any_of(passes.begin(), passes.end(), [&](const EffectPass& p) { return p.name == name; })) {
            error = where + "the pass " + std::string(name) + " is declared twice";
            return false;
        }
        // Tested before the push, so the eighth pass still fits and a ninth fails.
        if (passes.size() == static_cast<std::size_t>(kMaxEffectPasses)) {
            error = where + "more than " + std::to_string(kMaxEffectPasses) + " passes";
            return false;
        }
        passes.push_back({std::string(name), divisor});
    }
    return true;
}

// The fragment stage is not tried when the vertex stage fails, so `error` speaks of the first
// failure only. The caller owns the returned program.
GLuint compileProgram(const char* vertex, const char* fragment, bool es, std::string& error) {
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, es, error);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragment, es, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion and frees them along with the program, so from
    // here on the program is the one thing left to clean up, whether the link worked or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace platform::gl
