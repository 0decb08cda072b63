// The bitmap font: glyph sheet upload, glyph display lists and text drawing a string at a time.
#include "gfx/bitmap_font.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "gfx/texture_loader.h"

namespace {

constexpr int glyphCount = 256;
constexpr int glyphsPerSet = 128;
constexpr int firstPrintable = 32;  // the space: glyph 0 of each set
constexpr int lastPrintable = 127;
constexpr float cellSide = 0.0625f;  // one of 16 cells, in texture coordinates
constexpr int glyphSide = 16;        // text-screen units
constexpr float penStep = 11.0f;     // text-screen units from one glyph to the next
constexpr float rowStep = 16.0f;
constexpr float topRowBottom = 584.0f;  // row 0 spans y = 584 to 600

// Glyph g's texture coordinates: the cell's left and right edge, and its bottom and top edge
// with the sheet's rows counted from its top. The glyph lists and the string quads both take
// them from here, so a quad samples exactly the texels its list would.
struct GlyphCell {
    float left, right, bottom, top;
};

GlyphCell glyphCell(int g) {
    float cx = static_cast<float>(g % 16) * cellSide;
    float cy = static_cast<float>(g / 16) * cellSide;
    float top = 1.0f - cy;
    return {cx, cx + cellSide, top - cellSide, top};
}

// Where text printed from a column and a row starts, in text-screen units.
float columnLeft(int column) {
    return penStep * static_cast<float>(column);
}

float rowBottom(int row) {
    return topRowBottom - rowStep * static_cast<float>(row);
}

}  // namespace

TextBox stringBox(int column, int row, std::size_t length, float scaleX, float scaleY) {
    const float left = columnLeft(column);
    const float bottom = rowBottom(row);
    if (length == 0) return {left, bottom, left, bottom};
    const float lastPen = left + penStep * scaleX * static_cast<float>(length - 1);
    return {left, bottom, lastPen + static_cast<float>(glyphSide) * scaleX,
            bottom + static_cast<float>(glyphSide) * scaleY};
}

BitmapFont::BitmapFont(const char* path, int& failureFlag) {
    if (!loadFontTexture(path)) {
        failureFlag = 1;
        return;
    }
    failureFlag = 0;
    buildGlyphLists();
}

BitmapFont::~BitmapFont() {
    if (listBase != 0) glDeleteLists(listBase, glyphCount);
    if (texture != 0) glDeleteTextures(1, &texture);
}

// The sheet is uploaded at level 0 only, with plain clamping whatever the GL offers.
bool BitmapFont::loadFontTexture(const char* path) {
    std::string reason;
    std::unique_ptr<TextureImage> image = readBmpImage(path, &reason);
    if (!image) {
        showImageLoadFailure(path, reason);
        return false;
    }
    texture = newBoundTexture(GL_LINEAR, GL_LINEAR, GL_CLAMP);
    TightRowAlignment tightRows;
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    return true;
}

// Glyph g lies in column g mod 16 and row g div 16 of the sheet, rows counted from its top.
// Each list draws the glyph's square and moves the pen right, so that a string's lists called
// in a row write left to right. print does not call them (see callGlyphs); they are the font's
// glyphs for any caller of glCallLists.
void BitmapFont::buildGlyphLists() {
    listBase = glGenLists(glyphCount);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int g = 0; g < glyphCount; ++g) {
        GlyphCell cell = glyphCell(g);
        glNewList(listBase + g, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cell.left, cell.bottom);
        glVertex2i(0, 0);
        glTexCoord2f(cell.right, cell.bottom);
        glVertex2i(glyphSide, 0);
        glTexCoord2f(cell.right, cell.top);
        glVertex2i(glyphSide, glyphSide);
        glTexCoord2f(cell.left, cell.top);
        glVertex2i(0, glyphSide);
        glEnd();
        glTranslatef(penStep, 0.0f, 0.0f);
        glEndList();
    }
}

// Per channel: glyph colour x its alpha + background x (1 - glyph colour), so black texels
// leave the background as it was.
void BitmapFont::beginText() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, textScreenWidth, 0.0, textScreenHeight, -1.0, 1.0);
    glGetFloatv(GL_PROJECTION_MATRIX, textProjection);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void BitmapFont::print(int column, int row, const char* text, int set) {
    drawString(columnLeft(column), rowBottom(row), text, set, 1.0f, 1.0f);
}

void BitmapFont::printScaled(int column, int row, const char* text, int set, float scaleX,
                             float scaleY) {
    drawString(columnLeft(column), rowBottom(row), text, set, scaleX, scaleY);
}

// The outline is the glyphs themselves drawn eight times, one unit off in each direction,
// with a blend that keeps of the background only what the ink leaves (background x (1 - ink),
// in white so that the ink counts whole): under the strokes and a unit around them the
// background goes dark, and the glyphs then drawn over it with the text blend show white on
// that rim whatever lay beneath. An outline rather than a box behind the line, so that the
// picture around the text stays as it was.
void BitmapFont::printOutlined(int column, int row, const char* text, int set) {
    constexpr float outline = 1.0f;  // text-screen units
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    const float left = columnLeft(column), bottom = rowBottom(row);
    for (float dy : {-outline, 0.0f, outline})
        for (float dx : {-outline, 0.0f, outline})
            if (dx != 0.0f || dy != 0.0f) drawString(left + dx, bottom + dy, text, set, 1.0f, 1.0f);
    glColor4fv(colour);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    drawString(left, bottom, text, set, 1.0f, 1.0f);
}

void BitmapFont::endText() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Where a glyph list's corners land, worked out as GL worked them out. A list ran under the
// text screen's projection and a modelview made of the start translation, the scale, and one
// more translation by the scaled pen step for every glyph before it; GL multiplies the two
// matrices and the product by each corner. With no rotation in either matrix, each clip
// coordinate comes down to one product and one sum, and the corner's 0 or 16 units (times a
// scale of the glyph size) are scaled exactly. So these sums round as GL's did, and a string's
// corners, sent in clip coordinates under identity matrices, land on the same fractions of a
// pixel as the lists' did, scaled lines included.
class GlyphPlacement {
  public:
    GlyphPlacement(const GLfloat* projection, float scaleX, float scaleY, float rowBottom)
        : projection(projection),
          unitX(projection[0] * scaleX),
          unitY(projection[5] * scaleY),
          penY(projection[5] * rowBottom + projection[13]) {}
    // pen: the x translation of the glyph's list, in text-screen units.
    void movePen(float pen) { penX = projection[0] * pen + projection[12]; }
    GLfloat x(float glyphUnits) const { return unitX * glyphUnits + penX; }
    GLfloat y(float glyphUnits) const { return unitY * glyphUnits + penY; }

  private:
    const GLfloat* projection;
    GLfloat unitX, unitY;  // clip units per glyph unit
    GLfloat penY;
    GLfloat penX = 0.0f;
};

// Each byte b draws glyph b - 32 of the set. Bytes outside 32 to 127 would reach glyphs
// outside the set (or outside the sheet), so they draw as a space: nothing shows, and the pen
// still moves one step so the rest of the line keeps its place. A negative set counts as set 0
// for the same reason.
//
// A string goes to GL in one draw from arrays on the stack, instead of one list call (and one
// draw) per glyph, and allocates nothing. Each glyph is two triangles split along the same
// diagonal as GL splits a list's quad (corners 1, 2, 4 and 2, 3, 4), which keeps the spread of
// the texture coordinates as it was. A string longer than the arrays is drawn in several
// draws; every line this program prints fits one.
void BitmapFont::drawString(float left, float bottom, const char* text, int set, float scaleX,
                            float scaleY) {
    glLoadIdentity();
    if (listBase == 0 || !text || *text == '\0') return;
    constexpr int chunkGlyphs = 128;
    constexpr int cornersPerGlyph = 4;
    GLfloat positions[chunkGlyphs * cornersPerGlyph * 2];
    GLfloat texCoords[chunkGlyphs * cornersPerGlyph * 2];
    GLushort triangles[chunkGlyphs * 6];
    constexpr int quadTriangles[6] = {0, 1, 3, 1, 2, 3};
    const int firstGlyph = glyphsPerSet * std::clamp(set, 0, 1) - firstPrintable;
    const float side = static_cast<float>(glyphSide);

    // The corners go to GL in clip coordinates (see GlyphPlacement) under identity matrices;
    // the text screen's projection is put back afterwards.
    GlyphPlacement place(textProjection, scaleX, scaleY, bottom);
    float pen = left;
    const float step = penStep * scaleX;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    GlyphCell last{};
    int count = 0;
    auto flush = [&] {
        if (count > 0) glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, triangles);
        count = 0;
    };
    for (const char* c = text; *c != '\0'; ++c) {
        auto byte = static_cast<unsigned char>(*c);
        bool printable = byte >= firstPrintable && byte <= lastPrintable;
        last = glyphCell(firstGlyph + (printable ? byte : firstPrintable));
        place.movePen(pen);
        // Corners in the lists' order: bottom left, bottom right, top right, top left.
        const GLfloat left = place.x(0.0f), right = place.x(side);
        const GLfloat bottom = place.y(0.0f), top = place.y(side);
        const GLfloat square[] = {left, bottom, right, bottom, right, top, left, top};
        const GLfloat cell[] = {last.left,  last.bottom, last.right, last.bottom,
                                last.right, last.top,    last.left,  last.top};
        std::copy(std::begin(square), std::end(square), positions + count * 8);
        std::copy(std::begin(cell), std::end(cell), texCoords + count * 8);
        for (int k = 0; k < 6; ++k)
            triangles[count * 6 + k] = static_cast<GLushort>(count * 4 + quadTriangles[k]);
        pen = step + pen;  // the lists' translation: scaled step plus the pen so far
        if (++count == chunkGlyphs) flush();
    }
    flush();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(textProjection);
    glMatrixMode(GL_MODELVIEW);
    // GL leaves the current texture coordinate undefined after a draw from an enabled array;
    // the lists left it at the last glyph's top-left corner, and what is drawn next with
    // texturing on (the help band) samples there, so it is set back to that.
    glTexCoord2f(last.left, last.top);
}
