// The light's view as an inset: the picture a projector casts this frame (its slide with the
// model's shadow, as the room receives it) in a framed square in the window's bottom right
// corner, with a caption above it. I shows and hides it.
#pragma once

#include <GL/gl.h>

class BitmapFont;

// The inset's square in window pixels, origin at the bottom left; a side of 0 when the window
// has no room for it.
struct InsetSquare {
    int left = 0;
    int bottom = 0;
    int side = 0;
};

InsetSquare lightViewSquare(int viewportWidth, int viewportHeight);

// What a projector casts this frame: its picture and, where the light's view is kept as a
// mask (white, the model's shadow black) rather than as the picture with the shadow in it,
// that mask, which darkens the picture; 0 when there is none.
struct LightView {
    GLuint picture = 0;
    GLuint mask = 0;
};

// Draws the light's view over the whole inset square, with a thin frame on the square's edge,
// in the 2D mode of the overlay. Every GL state it changes is put back.
void drawLightViewInset(const LightView& lightView, int viewportWidth, int viewportHeight);

// The inset's caption, just above it, in the language of the settings. Only between the
// font's beginText and endText.
void printLightViewCaption(BitmapFont& font, int viewportWidth, int viewportHeight);
