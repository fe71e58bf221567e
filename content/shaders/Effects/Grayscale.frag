// Shows the picture in greys (by the eye's weighting of red, green and blue).
void main() {
    vec4 c = texture(_MainTex, vUv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(vec3(grey), c.a);
}
