// An old video tape: the picture rolls, its colours separate, a distortion band tears the lines,
// tape noise crawls over it and scan lines darken every other row.
// _SecondaryTex: the tape noise; _OffsetPosY: vertical roll (fraction of the picture);
// _OffsetColor: colour separation (fraction of the width); _OffsetDistortion: the tearing band's
// wavelength (10000 at rest, 500 to 1000 while it tears); _OffsetNoiseX/Y: where the noise is
// read; _Intensity: how much of the tape look is mixed over the clean picture.
uniform sampler2D _SecondaryTex;
uniform float _OffsetPosY;
uniform float _OffsetColor;
uniform float _OffsetDistortion;
uniform float _OffsetNoiseX;
uniform float _OffsetNoiseY;
uniform float _Intensity;

void main() {
    vec2 uv = vUv;
    uv.y = fract(uv.y + _OffsetPosY);
    // The band: a lateral wave whose strength grows as the wavelength shrinks.
    float tear = 6.0 / max(_OffsetDistortion, 1.0);
    float band = smoothstep(0.0, 0.08, 0.08 - abs(fract(uv.y - _Time * 0.21) - 0.5));
    uv.x += sin(uv.y * 90.0 + _Time * 13.0) * tear * (0.25 + 4.0 * band);

    // The middle sample is both the tape's green and the picture the tape look is mixed over.
    vec3 clean = texture(_MainTex, uv).rgb;
    vec3 tape = clean;
    tape.r = texture(_MainTex, vec2(uv.x + _OffsetColor, uv.y)).r;
    tape.b = texture(_MainTex, vec2(uv.x - _OffsetColor, uv.y)).b;

    float noise = texture(_SecondaryTex, uv * vec2(3.0, 2.0) + vec2(_OffsetNoiseX, _OffsetNoiseY)).r;
    tape += (noise - 0.6) * 0.22;
    // Washed-out tape colours, lifted blacks, scan lines.
    float grey = dot(tape, vec3(0.299, 0.587, 0.114));
    tape = mix(vec3(grey), tape, 0.8) * 0.92 + 0.04;
    // Every other row darker: sin(y * pi) at the row centres, without the sine.
    tape *= 0.8 + 0.2 * step(fract(gl_FragCoord.y * 0.5), 0.5);
    fragColor = vec4(mix(clean, clamp(tape, 0.0, 1.0), clamp(_Intensity, 0.0, 1.0)), 1.0);
}
