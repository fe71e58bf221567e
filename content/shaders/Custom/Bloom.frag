// Bloom: the bright parts of the picture glow into their surroundings. _Threshold: the brightness
// above which a pixel glows (0 reads as 0.7); _Intensity: glow strength (0 reads as 0.8).
uniform float _Threshold;
uniform float _Intensity;

vec3 bright(vec2 uv) {
    float threshold = _Threshold > 0.0 ? _Threshold : 0.7;
    vec3 c = texture(_MainTex, uv).rgb;
    return max(c - threshold, 0.0) / max(1.0 - threshold, 0.01);
}

void main() {
    float strength = _Intensity > 0.0 ? _Intensity : 0.8;
    vec3 c = texture(_MainTex, vUv).rgb;
    vec3 glow = vec3(0.0);
    float total = 0.0;
    // Two rings of six taps, the outer turned half a step, approximate a wide blur in one pass.
    for (int i = 0; i < 6; ++i) {
        float a = float(i) * 1.0471976;
        vec2 dir = vec2(cos(a), sin(a)) * _ScreenParams.zw;
        vec2 outer = vec2(cos(a + 0.5235988), sin(a + 0.5235988)) * _ScreenParams.zw;
        glow += bright(vUv + dir * 6.0) * 1.0 + bright(vUv + outer * 14.0) * 0.6;
        total += 1.6;
    }
    fragColor = vec4(clamp(c + glow / total * strength * 1.5, 0.0, 1.0), 1.0);
}
