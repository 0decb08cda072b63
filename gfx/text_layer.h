// Text that stays the same over many frames, kept as a picture of the window's pixels: drawn
// once on black in the back buffer, copied into a texture, and from then on laid over each
// frame with the text blend, one quad a box instead of two triangles a glyph.
//
// Over black the text blend leaves every pixel at the colour its glyph gives it, so laying that
// picture over a frame with the same blend gives the frame exactly the pixels the glyphs would
// have given it, wherever at most one glyph puts colour into a pixel. At the text screen's own
// size no two glyphs do: a glyph's ink keeps to columns 1 to 11 of its 16, and the next glyph
// starts 11 columns on, so where two squares overlap one of them is black. A stretched or
// shrunk window filters ink into those overlaps, and a pixel that two glyphs both colour can
// then come out one level apart, as the glyphs round twice there and the picture once.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

#include "gfx/bitmap_font.h"

class TextLayer {
  public:
    TextLayer() = default;
    ~TextLayer();
    TextLayer(const TextLayer&) = delete;
    TextLayer& operator=(const TextLayer&) = delete;

    // Whether the picture was made for this window size and this `content`, the caller's
    // number for what the text says (its language, say).
    bool holds(int width, int height, int content) const;

    // Makes the picture in a `width` x `height` window: clears the window's colour to black,
    // calls drawText, which draws the text as it would over the frame, and copies the rows
    // that the boxes span into the texture. Call it before the frame is drawn, since it uses
    // the back buffer. False, and no picture, when the GL cannot hold a texture that large;
    // the caller then draws the text itself.
    bool capture(int width, int height, int content, const std::vector<TextBox>& boxes,
                 const std::function<void()>& drawText);

    // Lays the picture over the frame in each box, with the text blend, in one draw. Leaves
    // blending on with the text blend, the bound texture and the matrices as they were, and
    // the current colour and texture coordinate as drawing the text itself left them.
    void draw() const;

    GLuint pictureTexture() const { return texture; }  // 0 while there is no picture

  private:
    struct PixelBox {
        GLfloat left, bottom, right, top;
    };

    static std::vector<PixelBox> disjointBoxes(const std::vector<PixelBox>& boxes);
    void release();

    GLuint texture = 0;
    int windowWidth = 0, windowHeight = 0, shownContent = 0;
    int firstRow = 0;  // the window row the texture's bottom row was copied from
    int textureWidth = 0, textureHeight = 0;
    std::vector<PixelBox> pixelBoxes;  // in window pixels, whole pixels
    GLfloat colourAfter[4] = {};       // the current colour and texture coordinate that
    GLfloat texCoordAfter[4] = {};     // drawing the text left behind
};
