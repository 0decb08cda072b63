// The bitmap font: glyph sheet upload, glyph display lists and text drawing.
#include "gfx/bitmap_font.h"

#include <algorithm>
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
constexpr double screenWidth = 800.0;
constexpr double screenHeight = 600.0;

}  // namespace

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
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    TightRowAlignment tightRows;
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    return true;
}

// Glyph g lies in column g mod 16 and row g div 16 of the sheet, rows counted from its top.
// Each list draws the glyph's square and moves the pen right, so that a string's lists called
// in a row write left to right.
void BitmapFont::buildGlyphLists() {
    listBase = glGenLists(glyphCount);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int g = 0; g < glyphCount; ++g) {
        float cx = static_cast<float>(g % 16) * cellSide;
        float cy = static_cast<float>(g / 16) * cellSide;
        float top = 1.0f - cy;
        float bottom = top - cellSide;
        glNewList(listBase + g, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cx, bottom);
        glVertex2i(0, 0);
        glTexCoord2f(cx + cellSide, bottom);
        glVertex2i(glyphSide, 0);
        glTexCoord2f(cx + cellSide, top);
        glVertex2i(glyphSide, glyphSide);
        glTexCoord2f(cx, top);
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
    glOrtho(0.0, screenWidth, 0.0, screenHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void BitmapFont::print(int column, int row, const char* text, int set) {
    placePen(column, row);
    callGlyphs(text, set);
}

void BitmapFont::printScaled(int column, int row, const char* text, int set, float scaleX,
                             float scaleY) {
    placePen(column, row);
    glScalef(scaleX, scaleY, 1.0f);
    callGlyphs(text, set);
}

void BitmapFont::endText() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void BitmapFont::placePen(int column, int row) {
    glLoadIdentity();
    glTranslatef(penStep * static_cast<float>(column),
                 topRowBottom - rowStep * static_cast<float>(row), 0.0f);
}

// Each byte b calls glyph b - 32 of the set. Bytes outside 32 to 127 would call lists outside
// the font's 256 (or glyphs of the other set), so they draw as a space: nothing shows, and the
// pen still moves one step so the rest of the line keeps its place. A negative set counts as
// set 0 for the same reason. Bytes go to glCallLists in chunks from a buffer on the stack, so
// printing allocates nothing; every line this program prints fits one chunk.
void BitmapFont::callGlyphs(const char* text, int set) {
    if (listBase == 0 || !text) return;
    int clampedSet = std::clamp(set, 0, 1);
    glListBase(listBase - firstPrintable + glyphsPerSet * clampedSet);
    GLbyte chunk[256];
    GLsizei count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        auto byte = static_cast<unsigned char>(*c);
        bool printable = byte >= firstPrintable && byte <= lastPrintable;
        chunk[count++] = static_cast<GLbyte>(printable ? byte : firstPrintable);
        if (count == static_cast<GLsizei>(sizeof chunk)) {
            glCallLists(count, GL_BYTE, chunk);
            count = 0;
        }
    }
    if (count > 0) glCallLists(count, GL_BYTE, chunk);
}
