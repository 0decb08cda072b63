// The text layer: the picture of a text taken from the back buffer once, and laid over each
// frame from then on, texel for pixel.
#include "gfx/text_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/texture_loader.h"

namespace {

int powerOfTwoAtLeast(int n) {
    int side = 1;
    while (side < n) side *= 2;
    return side;
}

// Whether the GL can hold an RGB texture of this size, asked through the proxy texture.
bool textureFits(int width, int height) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    GLint heldWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &heldWidth);
    return heldWidth != 0;
}

}  // namespace

// The boxes' union as boxes that do not overlap, strip by strip between the rows where some
// box starts or ends: a pixel laid twice would take the text blend twice.
std::vector<TextLayer::PixelBox> TextLayer::disjointBoxes(const std::vector<PixelBox>& boxes) {
    std::vector<GLfloat> rows;
    for (const PixelBox& box : boxes) rows.insert(rows.end(), {box.bottom, box.top});
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<PixelBox> strips;
    std::vector<std::pair<GLfloat, GLfloat>> spans;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        spans.clear();
        for (const PixelBox& box : boxes)
            if (box.bottom <= rows[i] && box.top >= rows[i + 1])
                spans.emplace_back(box.left, box.right);
        std::sort(spans.begin(), spans.end());
        for (std::size_t k = 0; k < spans.size();) {
            GLfloat left = spans[k].first, right = spans[k].second;
            for (++k; k < spans.size() && spans[k].first <= right; ++k)
                right = std::max(right, spans[k].second);
            strips.push_back({left, rows[i], right, rows[i + 1]});
        }
    }
    return strips;
}

TextLayer::~TextLayer() {
    release();
}

void TextLayer::release() {
    if (texture != 0) glDeleteTextures(1, &texture);
    texture = 0;
    pixelBoxes.clear();
}

bool TextLayer::holds(int width, int height, int content) const {
    return texture != 0 && width == windowWidth && height == windowHeight &&
           content == shownContent;
}

bool TextLayer::capture(int width, int height, int content, const std::vector<TextBox>& boxes,
                        const std::function<void()>& drawText) {
    release();
    if (width <= 0 || height <= 0) return false;

    // Each box widened to whole window pixels: a glyph square covers the pixels whose centres
    // lie in it, and every such pixel lies in the box rounded outwards. Outside the glyphs the
    // picture is black, which leaves the frame as it is.
    const float pixelsX = static_cast<float>(width) / textScreenWidth;
    const float pixelsY = static_cast<float>(height) / textScreenHeight;
    std::vector<PixelBox> pixels;
    for (const TextBox& box : boxes) {
        auto across = [&](float x) { return std::clamp(x, 0.0f, static_cast<float>(width)); };
        auto upward = [&](float y) { return std::clamp(y, 0.0f, static_cast<float>(height)); };
        PixelBox p{across(std::floor(box.left * pixelsX)), upward(std::floor(box.bottom * pixelsY)),
                   across(std::ceil(box.right * pixelsX)), upward(std::ceil(box.top * pixelsY))};
        if (p.right > p.left && p.top > p.bottom) pixels.push_back(p);
    }
    pixels = disjointBoxes(pixels);
    if (pixels.empty()) return false;
    const int bottomRow = static_cast<int>(pixels.front().bottom);
    const int topRow = static_cast<int>(pixels.back().top);
    const int side = powerOfTwoAtLeast(width);
    const int rows = powerOfTwoAtLeast(topRow - bottomRow);
    if (!textureFits(side, rows)) return false;

    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    drawText();
    glGetFloatv(GL_CURRENT_COLOR, colourAfter);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoordAfter);

    const GLuint bound = boundTexture();
    // Texel centres fall on pixel centres, so the nearest texel is the pixel itself.
    texture = newBoundTexture(GL_NEAREST, GL_NEAREST, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, side, rows, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, bottomRow, width, topRow - bottomRow);
    glBindTexture(GL_TEXTURE_2D, bound);

    windowWidth = width;
    windowHeight = height;
    shownContent = content;
    firstRow = bottomRow;
    textureWidth = side;
    textureHeight = rows;
    pixelBoxes = std::move(pixels);
    return true;
}

// In window pixels under a projection of the whole window: every quad corner lies on a pixel
// corner, and every texture coordinate on the matching texel corner.
void TextLayer::draw() const {
    if (texture == 0) return;
    const GLuint bound = boundTexture();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, windowWidth, 0.0, windowHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);  // the font's text blend
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // the picture already holds the text's colours
    glBindTexture(GL_TEXTURE_2D, texture);
    const float perTexelX = 1.0f / static_cast<float>(textureWidth);
    const float perTexelY = 1.0f / static_cast<float>(textureHeight);
    const auto row = static_cast<float>(firstRow);
    glBegin(GL_QUADS);
    for (const PixelBox& p : pixelBoxes) {
        const GLfloat left = p.left * perTexelX, right = p.right * perTexelX;
        const GLfloat bottom = (p.bottom - row) * perTexelY, top = (p.top - row) * perTexelY;
        glTexCoord2f(left, bottom);
        glVertex2f(p.left, p.bottom);
        glTexCoord2f(right, bottom);
        glVertex2f(p.right, p.bottom);
        glTexCoord2f(right, top);
        glVertex2f(p.right, p.top);
        glTexCoord2f(left, top);
        glVertex2f(p.left, p.top);
    }
    glEnd();
    glColor4fv(colourAfter);
    glTexCoord4fv(texCoordAfter);

    glBindTexture(GL_TEXTURE_2D, bound);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
