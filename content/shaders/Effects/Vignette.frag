// Darkens the picture towards its corners. _Intensity: how dark the corners get (0 to 1);
// _Color: the colour they fade to (black when unset).
uniform float _Intensity;
uniform vec4 _Color;

void main() {
    vec4 c = texture(_MainTex, vUv);
    vec2 d = (vUv - 0.5) * vec2(_ScreenParams.x * _ScreenParams.w, 1.0);
    float fade = smoothstep(0.25, 0.75, length(d) * 1.2) * clamp(_Intensity, 0.0, 1.0);
    fragColor = vec4(mix(c.rgb, _Color.rgb, fade), c.a);
}
