// Bloom: the bright parts of the picture glow into their surroundings. _Threshold: the brightness
// above which a pixel glows (0 reads as 0.7); _Intensity: glow strength (0 reads as 0.8).
// The glow is found at a quarter of the size, where it costs a sixteenth: the bright parts, then
// a blur across and a blur down; the full-size pass adds it to the picture.
#pragma pass BRIGHT 4
#pragma pass BLUR_X 4
#pragma pass BLUR_Y 4
uniform float _Threshold;
uniform float _Intensity;
uniform sampler2D _PassTex;

#if defined(BRIGHT)
vec3 bright(vec3 c) {
    float threshold = _Threshold > 0.0 ? _Threshold : 0.7;
    return max(c - threshold, 0.0) / max(1.0 - threshold, 0.01);
}

void main() {
    // Four filtered taps, each the mean of two by two pixels, cover the sixteen this pixel stands for.
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec3 sum = bright(texture(_MainTex, vUv + vec2(-texel.x, -texel.y)).rgb) +
               bright(texture(_MainTex, vUv + vec2(texel.x, -texel.y)).rgb) +
               bright(texture(_MainTex, vUv + vec2(-texel.x, texel.y)).rgb) +
               bright(texture(_MainTex, vUv + vec2(texel.x, texel.y)).rgb);
    fragColor = vec4(sum * 0.25, 1.0);
}
#elif defined(BLUR_X) || defined(BLUR_Y)
void main() {
    // A nine-pixel Gaussian from five filtered taps: each off-centre tap falls between two pixels
    // at the point that weighs them as the Gaussian does.
#if defined(BLUR_X)
    vec2 dir = vec2(_ScreenParams.z, 0.0);
#else
    vec2 dir = vec2(0.0, _ScreenParams.w);
#endif
    vec3 sum = texture(_MainTex, vUv).rgb * 0.2270270;
    sum += (texture(_MainTex, vUv + dir * 1.3846154).rgb + texture(_MainTex, vUv - dir * 1.3846154).rgb) * 0.3162162;
    sum += (texture(_MainTex, vUv + dir * 3.2307692).rgb + texture(_MainTex, vUv - dir * 3.2307692).rgb) * 0.0702703;
    fragColor = vec4(sum, 1.0);
}
#else
void main() {
    float strength = _Intensity > 0.0 ? _Intensity : 0.8;
    vec3 c = texture(_MainTex, vUv).rgb;
    vec3 glow = texture(_PassTex, vUv).rgb;
    fragColor = vec4(clamp(c + glow * strength * 1.5, 0.0, 1.0), 1.0);
}
#endif
