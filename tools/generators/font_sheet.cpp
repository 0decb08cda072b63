// Glyphs are rendered with FreeType's anti-aliasing into 16 x 16 cells. The font draws each
// cell as a 16-unit square and moves its pen 11 units, so every glyph is centred in the left
// 11 pixels of its cell on a baseline common to the whole sheet, with the ink kept a pixel
// away from the cell's edges so that filtering never picks up a neighbour.
#include "tools/generators/font_sheet.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr int sheetSize = 256;
constexpr int cellSize = 16;
constexpr int cellsPerRow = 16;
constexpr int penStep = 11;  // the font's advance in pixels
constexpr int firstCode = 32;
constexpr int lastCode = 126;  // 127 is a control code and stays blank
constexpr int glyphsPerSet = 128;
// The face is rendered 14 pixels high, which puts capitals 10 pixels tall and leaves room
// for descenders; and 17 wide, which widens its advance to 10 of the pen's 11 pixels.
constexpr int pixelHeight = 14;
constexpr int pixelWidth = 17;
constexpr int baseline = 12;  // pixel rows above the baseline within a cell

// FreeType's coverage is linear; a little gamma keeps the thin strokes of the regular face
// visible once the sheet is scaled and filtered on screen.
constexpr float coverageGamma = 1.0f / 1.3f;

class FreeTypeLibrary {
  public:
    FreeTypeLibrary() { ok = FT_Init_FreeType(&library) == 0; }
    ~FreeTypeLibrary() {
        if (ok) FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    bool ok = false;
};

class Face {
  public:
    Face(FT_Library library, const std::string& path) {
        ok = FT_New_Face(library, path.c_str(), 0, &face) == 0 &&
             FT_Set_Pixel_Sizes(face, pixelWidth, pixelHeight) == 0;
    }
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    FT_Face face = nullptr;
    bool ok = false;
};

void drawGlyph(Image& sheet, FT_Face face, int code, int glyph) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    int advance = static_cast<int>(slot->advance.x >> 6);
    int cellLeft = (glyph % cellsPerRow) * cellSize;
    int cellTop = (glyph / cellsPerRow) * cellSize;
    // Centred on the pen step, then moved inside the cell's margin if the ink would touch it.
    int penX = (penStep - advance) / 2;
    int inkLeft = penX + slot->bitmap_left;
    int inkRight = inkLeft + static_cast<int>(bitmap.width);
    if (inkLeft < 1)
        penX += 1 - inkLeft;
    else if (inkRight > cellSize - 1)
        penX -= inkRight - (cellSize - 1);
    // Likewise down from the common baseline: only the grave accent reaches that high.
    int top = std::max(baseline - slot->bitmap_top, 1);
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = penX + slot->bitmap_left + static_cast<int>(column);
            int y = top + static_cast<int>(row);
            if (x < 1 || x >= cellSize - 1 || y < 1 || y >= cellSize - 1) continue;
            float coverage = bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
            float v = std::pow(coverage, coverageGamma);
            Colour& out = sheet.at(cellLeft + x, cellTop + y);
            out = Colour{std::max(out.r, v), std::max(out.g, v), std::max(out.b, v)};
        }
}

}  // namespace

std::optional<Image> makeFontSheet(const std::string& set0FacePath,
                                   const std::string& set1FacePath) {
    FreeTypeLibrary freeType;
    if (!freeType.ok) return std::nullopt;
    Face set0(freeType.library, set0FacePath);
    Face set1(freeType.library, set1FacePath);
    if (!set0.ok || !set1.ok) return std::nullopt;

    Image sheet(sheetSize, sheetSize);
    for (int code = firstCode; code <= lastCode; ++code) {
        drawGlyph(sheet, set0.face, code, code - firstCode);
        drawGlyph(sheet, set1.face, code, glyphsPerSet + code - firstCode);
    }
    return sheet;
}
