// The bitmap font of the on-screen text: a 16 x 16 glyph sheet as a texture, one display list
// per glyph, drawn in a fixed 800 x 600 orthographic text screen a string at a time.
#pragma once

#include <GL/gl.h>

#include <cstddef>

// The text screen the font draws in, stretched over the whole viewport: x from 0 to 800 and y
// from 0 to 600, whatever the window's size.
inline constexpr float textScreenWidth = 800.0f;
inline constexpr float textScreenHeight = 600.0f;

// A rectangle of the text screen, in its units.
struct TextBox {
    float left, bottom, right, top;
};

// The rectangle the glyph squares of a `length`-byte string cover when it is printed from
// `column` and `row` with the given scales (1 for print).
TextBox stringBox(int column, int row, std::size_t length, float scaleX, float scaleY);

class BitmapFont {
  public:
    // Loads the sheet at `path` (a full path) and builds the glyph lists. failureFlag becomes
    // 1 when the sheet cannot be loaded (the font then has no lists and no texture), else 0.
    BitmapFont(const char* path, int& failureFlag);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Text mode: the text blend, no depth test, the text screen's projection; the modelview
    // matrix stays current and is restored by endText, as is the projection.
    void beginText();
    // Draws text from character column `column` and row `row` (row 0 is the top line), with
    // glyph set 0 or 1 (any larger value counts as 1). Only between beginText and endText.
    void print(int column, int row, const char* text, int set);
    // As print, with glyphs and spacing scaled; the start position is not scaled.
    void printScaled(int column, int row, const char* text, int set, float scaleX, float scaleY);
    // As print, over a dark outline one text-screen unit wide around every stroke, so that the
    // text reads over white as well as over black. Leaves the text blend and the current colour.
    void printOutlined(int column, int row, const char* text, int set);
    // Restores both matrices, turns the depth test on and blending off.
    void endText();

    GLuint listBase = 0;  // first of 256 glyph lists; 0 while none exist
    GLuint texture = 0;   // the glyph sheet; 0 while it does not exist

  private:
    // The text screen's projection as GL holds it, read once by beginText.
    GLfloat textProjection[16] = {};

    bool loadFontTexture(const char* path);
    void buildGlyphLists();
    // Draws text with the pen starting at `left` and the glyphs' bottom at `bottom`, in
    // text-screen units.
    void drawString(float left, float bottom, const char* text, int set, float scaleX,
                    float scaleY);
};
