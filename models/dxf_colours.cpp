// AutoCAD's colour palette: the RGB colour CAD programs show for each colour number.
//
// Numbers 1 to 9 are named colours; 10 to 249 run through 24 hues in steps of 15 degrees, ten
// numbers a hue: five brightness steps, each first at full saturation (even) and then at half
// (odd); 250 to 255 are greys from dark to white.
#include <cmath>

#include "models/dxf_model.h"

namespace {

constexpr int firstHueColour = 10;
constexpr int firstGreyColour = 250;
constexpr int lastColour = 255;
constexpr int colourSeven = 7;  // white on a dark screen, black on a light one

const ByteColour namedColours[10] = {
    {0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
    {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192},
};
const std::uint8_t brightness[5] = {255, 204, 153, 127, 76};
const std::uint8_t greys[6] = {51, 91, 132, 173, 214, 255};

// Hue in degrees, brightness and saturation as HSV takes them; channels rounded down.
ByteColour fromHsv(double hue, double value, double saturation) {
    double low = value * (1.0 - saturation);
    double sector = hue / 60.0;
    int step = static_cast<int>(sector);
    double rise = low + (value - low) * (sector - step);
    double fall = value - (value - low) * (sector - step);
    double r = 0, g = 0, b = 0;
    switch (step % 6) {
        case 0:
            r = value, g = rise, b = low;
            break;
        case 1:
            r = fall, g = value, b = low;
            break;
        case 2:
            r = low, g = value, b = rise;
            break;
        case 3:
            r = low, g = fall, b = value;
            break;
        case 4:
            r = rise, g = low, b = value;
            break;
        default:
            r = value, g = low, b = fall;
            break;
    }
    auto byte = [](double c) { return static_cast<std::uint8_t>(std::floor(c + 1e-9)); };
    return {byte(r), byte(g), byte(b)};
}

}  // namespace

ByteColour dxfPaletteColour(int number) {
    if (number <= 0 || number > lastColour || number == colourSeven) return neutralGrey;
    if (number < firstHueColour) return namedColours[number];
    if (number >= firstGreyColour) {
        std::uint8_t grey = greys[number - firstGreyColour];
        return {grey, grey, grey};
    }
    int offset = number - firstHueColour;
    double hue = 15.0 * (offset / 10);
    int step = offset % 10;
    return fromHsv(hue, brightness[step / 2], step % 2 == 0 ? 1.0 : 0.5);
}
