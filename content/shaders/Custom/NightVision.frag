// Night vision: the picture's brightness, amplified, through green phosphor with moving grain, a
// soft scan line and a dark circular edge. _Intensity: amplification (0 reads as 2.5).
uniform float _Intensity;

// A few multiplies, no sine: spread well over the whole numbers it is given.
float grain(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

void main() {
    float gain = _Intensity > 0.0 ? _Intensity : 2.5;
    vec3 c = texture(_MainTex, vUv).rgb;
    float light = dot(c, vec3(0.3, 0.59, 0.11)) * gain + 0.04;
    float n = grain(floor(vUv * _ScreenParams.xy * 0.5) + floor(_Time * 30.0));
    light = light * (0.82 + 0.36 * n);
    light *= 0.92 + 0.08 * sin(vUv.y * _ScreenParams.y * 1.5 + _Time * 4.0);
    vec2 d = (vUv - 0.5) * vec2(_ScreenParams.x * _ScreenParams.w, 1.0);
    light *= 1.0 - smoothstep(0.38, 0.62, length(d));
    fragColor = vec4(clamp(vec3(0.25, 1.0, 0.3) * light, 0.0, 1.0), 1.0);
}
