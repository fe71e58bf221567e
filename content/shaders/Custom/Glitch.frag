// A digital glitch: blocks of rows jump sideways, the colour channels split and the picture
// flickers, changing several times a second. _Intensity: strength (0, unset, reads as 0.6).
uniform float _Intensity;

// A few multiplies, no sine: spread well over the whole numbers it is given.
float hash(float n) {
    n = fract(n * 0.1031);
    n *= n + 33.33;
    n *= n + n;
    return fract(n);
}

void main() {
    float strength = _Intensity > 0.0 ? _Intensity : 0.6;
    float tick = floor(_Time * 12.0);
    float row = floor(vUv.y * 24.0);
    float jump = hash(row + tick * 7.0);
    float shift = jump > 0.72 ? (hash(row * 3.0 + tick) - 0.5) * 0.18 * strength : 0.0;
    vec2 uv = vec2(fract(vUv.x + shift), vUv.y);
    float split = 0.012 * strength * (0.5 + hash(tick));
    vec3 c;
    c.r = texture(_MainTex, uv + vec2(split, 0.0)).r;
    c.g = texture(_MainTex, uv).g;
    c.b = texture(_MainTex, uv - vec2(split, 0.0)).b;
    // Now and then a frame flashes brighter or drops to its colour noise.
    float flash = hash(tick * 1.7) > 0.85 ? 0.25 * strength : 0.0;
    float blocks = hash(floor(vUv.x * 40.0) + row * 40.0 + tick) > 0.97 ? 1.0 : 0.0;
    c = mix(c + flash, vec3(hash(row + tick), 0.2, hash(tick - row)), blocks * strength);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
