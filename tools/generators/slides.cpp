// The drawings are functions of the position in the square (u to the right, v down, both 0 to
// 1), sampled on a grid four times finer than the image and averaged down, so that every line
// and digit edge is smooth.
#include "tools/generators/slides.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int supersampling = 4;
constexpr float margin = 0.06f;  // the black surround, as a share of the side

const Colour black{0.0f, 0.0f, 0.0f};
const Colour white{1.0f, 1.0f, 1.0f};
const Colour nightBlue{0.02f, 0.05f, 0.14f};
const Colour steel{0.30f, 0.44f, 0.62f};
const Colour signalYellow{1.00f, 0.85f, 0.15f};
const Colour orange{1.00f, 0.50f, 0.10f};
const Colour signalRed{0.90f, 0.10f, 0.08f};
const Colour paper{0.92f, 0.92f, 0.88f};
const Colour slate{0.16f, 0.30f, 0.52f};

using Drawing = std::function<Colour(float u, float v)>;

Image render(int size, const Drawing& colourAt) {
    Image image(size, size);
    const int n = size * supersampling;
    const float weight = 1.0f / (supersampling * supersampling);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Colour c = colourAt((x + 0.5f) / n, (y + 0.5f) / n);
            Colour& out = image.at(x / supersampling, y / supersampling);
            out = out + c * weight;
        }
    return image;
}

// The position within the drawing's square inside the margin, 0 to 1; outside it is < 0 or > 1.
float inner(float t) {
    return (t - margin) / (1.0f - 2.0f * margin);
}

bool inside(float s, float t) {
    return s >= 0.0f && s < 1.0f && t >= 0.0f && t < 1.0f;
}

// Distance from t to the nearest multiple of `step`.
float toLine(float t, float step) {
    float r = std::fmod(t, step);
    return std::min(r, step - r);
}

Colour gridAt(float u, float v) {
    float s = inner(u);
    float t = inner(v);
    if (!inside(s, t)) return black;
    // Line half-widths, as shares of the drawing's side.
    constexpr float fine = 0.0022f;
    constexpr float heavy = 0.0045f;
    float dx = s - 0.5f;
    float dy = t - 0.5f;
    if (std::abs(dx) < heavy * 1.3f || std::abs(dy) < heavy * 1.3f) return signalYellow;
    if (std::abs(std::hypot(dx, dy) - 0.5f) < heavy) return orange;
    if (std::abs(std::abs(dx) - std::abs(dy)) < fine * 1.4142f) return orange;
    if (toLine(s, 0.25f) < heavy || toLine(t, 0.25f) < heavy || s > 1.0f - heavy ||
        t > 1.0f - heavy)
        return white;
    if (toLine(s, 1.0f / 16.0f) < fine || toLine(t, 1.0f / 16.0f) < fine) return steel;
    return nightBlue;
}

// Seven-segment digits: segments a (top) to g (middle) as lines in a cell of width 1 and height
// 2, y down; each digit lights the segments of its bit mask (bit 0 is a).
struct Segment {
    float x0, y0, x1, y1;
};
constexpr Segment segments[7] = {
    {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 2}, {0, 2, 1, 2},
    {0, 1, 0, 2}, {0, 0, 0, 1}, {0, 1, 1, 1},
};
constexpr unsigned digitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

float distanceToSegment(float x, float y, const Segment& s) {
    float ex = s.x1 - s.x0;
    float ey = s.y1 - s.y0;
    float k = std::clamp(((x - s.x0) * ex + (y - s.y0) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(x - s.x0 - k * ex, y - s.y0 - k * ey);
}

// Whether the point (x, y), in digit cells, is on the ink of `digit`: strokes 0.36 wide, ends
// pulled in a little so that neighbouring segments stay apart.
bool onDigit(int digit, float x, float y) {
    constexpr float halfStroke = 0.18f;
    constexpr float endGap = 0.12f;
    for (int i = 0; i < 7; ++i) {
        if (!(digitSegments[digit] >> i & 1u)) continue;
        Segment s = segments[i];
        bool across = s.y0 == s.y1;
        Segment shortened = across ? Segment{s.x0 + endGap, s.y0, s.x1 - endGap, s.y1}
                                   : Segment{s.x0, s.y0 + endGap, s.x1, s.y1 - endGap};
        if (distanceToSegment(x, y, shortened) < halfStroke) return true;
    }
    return false;
}

// The number's digits centred on (0, 0) of a square of side 1: digits 0.16 wide and 0.32 high,
// 0.1 apart.
bool onNumber(int number, float x, float y) {
    constexpr float digitWidth = 0.16f;
    constexpr float spacing = 0.10f;
    int digits[2] = {number / 10, number % 10};
    int count = number >= 10 ? 2 : 1;
    const int* first = number >= 10 ? digits : digits + 1;
    float width = count * digitWidth + (count - 1) * spacing;
    float left = -width / 2.0f;
    for (int i = 0; i < count; ++i) {
        float cellLeft = left + i * (digitWidth + spacing);
        float cx = (x - cellLeft) / digitWidth;
        float cy = (y + digitWidth) / digitWidth;  // the digit's top at y = -0.16
        if (cx > -0.3f && cx < 1.3f && cy > -0.3f && cy < 2.3f && onDigit(first[i], cx, cy))
            return true;
    }
    return false;
}

Colour numberedAt(float u, float v) {
    float s = inner(u);
    float t = inner(v);
    if (!inside(s, t)) return black;
    constexpr int squares = 8;
    constexpr float line = 0.004f;  // half-width of the red marks
    if (std::abs(s - 0.5f) < line || std::abs(t - 0.5f) < line) return signalRed;
    int column = std::min(static_cast<int>(s * squares), squares - 1);
    int row = std::min(static_cast<int>(t * squares), squares - 1);
    bool corner = (column == 0 || column == squares - 1) && (row == 0 || row == squares - 1);
    bool light = (column + row) % 2 == 0;
    Colour ground = corner ? signalRed : light ? paper : slate;
    Colour ink = light && !corner ? black : white;
    float x = s * squares - column - 0.5f;
    float y = t * squares - row - 0.5f;
    return onNumber(row * squares + column + 1, x, y) ? ink : ground;
}

}  // namespace

Image makePerspectiveGrid(int size) {
    return render(size, gridAt);
}

Image makeNumberedSquares(int size) {
    return render(size, numberedAt);
}
