// The light's view: the model as the light sees it, for its shadow. Only where it stands
// counts, so only the position is read: no colour, no normal, no texture coordinate.
void main() {
    // The light's projection and view, glLoadMatrixf of the fixed-function light's view.
    gl_Position = ftransform();
}
