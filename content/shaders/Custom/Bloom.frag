// Bloom: the bright parts of the picture glow into their surroundings. _Threshold: the brightness
// above which a pixel glows (0 reads as 0.7); _Intensity: glow strength (0 reads as 0.8).
// The glow is found at a quarter of the size, where a pixel costs a sixteenth: the bright parts
// of the picture around each pixel, weighed as a Gaussian, in one pass (each pass more makes the
// renderer wait once more); the full-size pass adds it to the picture.
#pragma pass GLOW 4
uniform float _Threshold;
uniform float _Intensity;
uniform sampler2D _PassTex;

#if defined(GLOW)
vec3 bright(vec3 c) {
    float threshold = _Threshold > 0.0 ? _Threshold : 0.7;
    return max(c - threshold, 0.0) / max(1.0 - threshold, 0.01);
}

void main() {
    // Five by five filtered taps three pixels apart, each the mean of two by two pixels.
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            float w = exp(-float(x * x + y * y) * 0.35);
            sum += bright(texture(_MainTex, vUv + vec2(float(x), float(y)) * texel * 3.0).rgb) * w;
            total += w;
        }
    }
    fragColor = vec4(sum / total, 1.0);
}
#else
void main() {
    float strength = _Intensity > 0.0 ? _Intensity : 0.8;
    vec3 c = texture(_MainTex, vUv).rgb;
    vec3 glow = texture(_PassTex, vUv).rgb;
    fragColor = vec4(clamp(c + glow * strength * 1.5, 0.0, 1.0), 1.0);
}
#endif
