#include "tools/generators/icon.h"

#include <cmath>

#include "tools/generators/image.h"
#include "tools/generators/stained_glass.h"
#include "tools/writers/png_writer.h"

namespace {

// The slide's window reaches this fraction of its half-size (as in stained_glass.cpp); the
// slide is drawn large enough that the window alone fills the icon.
constexpr float windowRadius = 0.82f;

}  // namespace

std::vector<std::uint8_t> makeIconFile(int size) {
    const int slideSize = 2 * static_cast<int>(size / (2.0f * windowRadius));
    const int margin = (slideSize - size) / 2;
    const float radius = slideSize * 0.5f * windowRadius;
    Image slide = makeStainedGlass(slideSize);
    Image icon(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon.at(x, y) = slide.at(x + margin, y + margin);

    std::vector<std::uint8_t> rgb = rgbTopDown(icon);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(rgb.size() / 3 * 4);
    const float centre = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * size + x) * 3;
            rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2]});
            // Coverage of the rim's circle, a pixel wide, so the round edge is smooth.
            float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            float coverage = clamp01(radius - distance + 0.5f);
            rgba.push_back(static_cast<std::uint8_t>(std::lround(coverage * 255.0f)));
        }
    return encodePngRgba(size, size, rgba);
}
