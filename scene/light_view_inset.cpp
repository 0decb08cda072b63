// The light's-view inset: its square, its picture and frame, and its caption.
#include "scene/light_view_inset.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "core/settings.h"
#include "gfx/bitmap_font.h"

namespace {

constexpr int insetShare = 4;  // the inset is a quarter of the window's width
constexpr int frameWidth = 2;  // pixels
constexpr float frameGrey = 0.8f;

// Filled rectangles rather than wide lines, so that the frame covers whole pixels alike
// on every GL.
void drawFrame(const InsetSquare& square) {
    const int left = square.left, bottom = square.bottom;
    const int right = left + square.side, top = bottom + square.side;
    glColor3f(frameGrey, frameGrey, frameGrey);
    glRecti(left, bottom, right, bottom + frameWidth);
    glRecti(left, top - frameWidth, right, top);
    glRecti(left, bottom, left + frameWidth, top);
    glRecti(right - frameWidth, bottom, right, top);
}

// The texture over the whole square, its corners on the square's.
void drawTexturedSquare(GLuint texture, const InsetSquare& square) {
    const int right = square.left + square.side, top = square.bottom + square.side;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(square.left, square.bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, square.bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(square.left, top);
    glEnd();
}

}  // namespace

// The light's view is square, so the inset is too: as tall as it is wide, in pixels. A window
// less tall than a quarter of its width gets a square as tall as the window instead.
InsetSquare lightViewSquare(int viewportWidth, int viewportHeight) {
    InsetSquare square;
    square.side = std::max(0, std::min(viewportWidth / insetShare, viewportHeight));
    square.left = viewportWidth - square.side;
    return square;
}

// The overlay's own 2D mode spans the configured size, stretched over the window; the inset
// takes the window's pixels instead, so that it stays square whatever the window's shape.
void drawLightViewInset(const LightView& lightView, int viewportWidth, int viewportHeight) {
    const InsetSquare square = lightViewSquare(viewportWidth, viewportHeight);
    if (square.side == 0) return;

    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT |
                 GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewportWidth, 0.0, viewportHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The picture as it is, unlit, unblended, over whatever the frame drew there.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_Q);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawTexturedSquare(lightView.picture, square);
    // The mask multiplies what is drawn: its white keeps the picture, its black is the shadow.
    if (lightView.mask != 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        drawTexturedSquare(lightView.mask, square);
        glDisable(GL_BLEND);
    }

    glDisable(GL_TEXTURE_2D);
    drawFrame(square);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// The text screen is stretched over the window, and its rows and columns are whole steps, so
// the caption takes the lowest row whose glyphs clear the inset's top and the first column at
// or right of the inset's left edge; it moves left where it would run past the window's edge.
void printLightViewCaption(BitmapFont& font, int viewportWidth, int viewportHeight) {
    const InsetSquare square = lightViewSquare(viewportWidth, viewportHeight);
    if (square.side == 0) return;
    const char* caption = settings.english ? "light's view" : "pohlad svetla";
    const std::size_t length = std::strlen(caption);
    const float insetTop =
        textScreenHeight * static_cast<float>(square.side) / static_cast<float>(viewportHeight);
    const float insetLeft =
        textScreenWidth * static_cast<float>(square.left) / static_cast<float>(viewportWidth);

    int row = 0;
    while (stringBox(0, row + 1, length, 1.0f, 1.0f).bottom >= insetTop) ++row;
    int column = 0;
    while (stringBox(column, row, length, 1.0f, 1.0f).left < insetLeft) ++column;
    while (column > 0 && stringBox(column, row, length, 1.0f, 1.0f).right > textScreenWidth) {
        --column;
    }
    font.printOutlined(column, row, caption, 0);
}
