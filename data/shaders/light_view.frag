// The light's view: the model blacks out the image or the white mask behind it.
void main() {
    // glBlendFunc(GL_ZERO, GL_ZERO): black, whatever the model's colours and textures.
    gl_FragColor = vec4(0.0);
}
