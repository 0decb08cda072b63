// The rose window is drawn the way a glazier builds one: the plane is cut into panes, each of
// one glass colour, and lead cames are laid along every border between panes. The panes come
// from a function of the position (rings, petals, lancets and roundels in polar symmetry);
// the leads from a distance transform of the pane borders, computed on a grid four times finer
// than the image, which is then averaged down so that every edge is smooth.
#include "tools/generators/stained_glass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int supersampling = 4;
// The window's rim, as a fraction of the image's half-size: the margin of black around it
// keeps the clamped edge of the projection dark.
constexpr float windowRadius = 0.82f;

// Glass colours, as they glow with light behind them.
const Colour ruby{0.80f, 0.06f, 0.09f};
const Colour deepBlue{0.06f, 0.16f, 0.70f};
const Colour skyBlue{0.20f, 0.45f, 0.92f};
const Colour gold{1.00f, 0.76f, 0.14f};
const Colour amber{0.96f, 0.48f, 0.06f};
const Colour emerald{0.04f, 0.60f, 0.25f};
const Colour violet{0.50f, 0.14f, 0.68f};
const Colour teal{0.05f, 0.52f, 0.56f};
const Colour rose{0.94f, 0.50f, 0.58f};
const Colour forest{0.05f, 0.40f, 0.16f};
const Colour lead{0.035f, 0.032f, 0.040f};

// The glass of each part of a window, named after the part.
struct Palette {
    Colour petal, petalGround, centre, roundelA, roundelB, roundelGround, diamond;
    Colour lancetA, lancetB, lancetFootB, lancetLightB, lancetArchA, eye, gapInner, gapOuter;
    Colour borderA, borderB;
};

// How many of each element a window has about its centre, and its glass.
struct RoseDesign {
    int petals;
    int roundels;
    int lancets;
    int borderPanes;  // a multiple of 4: the border repeats A, gold, B, gold
    Palette glass;
};

// The ruby and blue window of the projected image.
const RoseDesign classicRose{
    8,
    8,
    16,
    48,
    {ruby, deepBlue, gold, emerald, skyBlue, violet, gold, ruby, skyBlue, amber, ruby, skyBlue,
     emerald, deepBlue, violet, ruby, deepBlue},
};

// A second window, of six petals and twelve lancets, the blue and red of the first changed
// round, with teal, rose and green.
const RoseDesign sixfoldRose{
    6,
    6,
    12,
    36,
    {deepBlue, ruby, gold, forest, teal, deepBlue, gold, deepBlue, teal, rose, deepBlue, teal,
     violet, ruby, forest, deepBlue, ruby},
};
const Colour stone{0.16f, 0.14f, 0.12f};
const Colour black{0.0f, 0.0f, 0.0f};

// The rings of the window, from the centre out, in units of the window's radius.
constexpr float rosetteEnd = 0.20f;
constexpr float roundelRingEnd = 0.41f;
constexpr float lancetRingEnd = 0.875f;
constexpr float borderEnd = 0.965f;

enum Zone { outside, frame, border, lancets, roundels, rosette };

struct Pane {
    int zone = outside;
    int id = 0;  // unique per pane; a change of id is a lead line
    Colour colour = black;
};

Pane pane(int zone, int number, Colour colour) {
    return {zone, zone * 1000 + number, colour};
}

// A point in the frame of one symmetric element: u along its axis from the window's centre,
// v across it.
struct Local {
    float u;
    float v;
};

Local toAxis(float x, float y, float axisAngle) {
    float c = std::cos(axisAngle);
    float s = std::sin(axisAngle);
    return {x * c + y * s, -x * s + y * c};
}

// The sector (0 .. count - 1) an angle falls in, with sector 0 centred on `firstAxis`.
int sectorOf(float angle, int count, float firstAxis) {
    float step = 2.0f * pi / count;
    float t = (angle - firstAxis) / step + 0.5f;
    int sector = static_cast<int>(std::floor(t));
    return ((sector % count) + count) % count;
}

float axisAngleOf(int sector, int count, float firstAxis) {
    return firstAxis + sector * 2.0f * pi / count;
}

// A pointed oval between u0 and u1 on the axis, widest (halfWidth) in its middle: the
// intersection of two circles, as a vesica.
bool insideVesica(Local p, float u0, float u1, float halfWidth) {
    float half = (u1 - u0) * 0.5f;
    float radius = (half * half + halfWidth * halfWidth) / (2.0f * halfWidth);
    float offset = radius - halfWidth;
    float du = p.u - (u0 + half);
    return std::hypot(du, p.v - offset) < radius && std::hypot(du, p.v + offset) < radius;
}

constexpr float up = pi / 2.0f;

Pane rosettePane(const RoseDesign& d, float rho, float angle, float x, float y) {
    const int petals = d.petals;
    if (rho < 0.055f) return pane(rosette, 0, d.glass.centre);
    int sector = sectorOf(angle, petals, up);
    Local p = toAxis(x, y, axisAngleOf(sector, petals, up));
    // Fewer petals are wider, so that they fill their sectors as eight do.
    float petalWidth = 0.042f * 8.0f / static_cast<float>(petals);
    if (insideVesica(p, 0.062f, 0.19f, petalWidth))
        return pane(rosette, 10 + sector, d.glass.petal);
    // The ground between the petals is cut along the petals' axes.
    int ground = sectorOf(angle - pi / petals, petals, up);
    return pane(rosette, 20 + ground, d.glass.petalGround);
}

Pane roundelPane(const RoseDesign& d, float angle, float x, float y) {
    const int count = d.roundels;
    const float firstAxis = up + pi / count;  // between the rosette's petals
    int sector = sectorOf(angle, count, firstAxis);
    Local p = toAxis(x, y, axisAngleOf(sector, count, firstAxis));
    // A quatrefoil: four round lobes about a gold centre.
    Local c{p.u - 0.305f, p.v};
    constexpr float lobeOffset = 0.04f;
    constexpr float lobeRadius = 0.037f;
    if (std::hypot(c.u, c.v) < 0.026f) return pane(roundels, sector, d.glass.centre);
    bool inLobe = std::hypot(std::abs(c.u) - lobeOffset, c.v) < lobeRadius ||
                  std::hypot(c.u, std::abs(c.v) - lobeOffset) < lobeRadius;
    if (inLobe)
        return pane(roundels, 10 + sector, sector % 2 == 0 ? d.glass.roundelA : d.glass.roundelB);
    // The ground is cut between the quatrefoils, where a diamond sits.
    int ground = sectorOf(angle - pi / count, count, firstAxis);
    Local g = toAxis(x, y, axisAngleOf(ground, count, firstAxis) + pi / count);
    if (std::abs(g.u - 0.305f) + std::abs(g.v) < 0.032f)
        return pane(roundels, 30 + ground, d.glass.diamond);
    return pane(roundels, 20 + ground, d.glass.roundelGround);
}

// One lancet: a round foot, a straight body that widens outwards, a pointed arch on top.
enum LancetPart { notInLancet, lancetFoot, lancetBody, lancetArch };

LancetPart lancetPartAt(Local p) {
    constexpr float footCentre = 0.475f;
    constexpr float bodyEnd = 0.67f;
    constexpr float widening = 0.15f;  // half-width per unit of distance from the centre
    float halfWidth = widening * std::clamp(p.u, footCentre, bodyEnd);
    if (p.u >= bodyEnd) {
        // An equilateral arch: each side is an arc centred on the opposite springing point.
        float w = widening * bodyEnd;
        bool inside = std::hypot(p.u - bodyEnd, p.v - w) < 2.0f * w &&
                      std::hypot(p.u - bodyEnd, p.v + w) < 2.0f * w;
        return inside ? lancetArch : notInLancet;
    }
    if (std::abs(p.v) >= halfWidth) return notInLancet;
    if (p.u < footCentre) {
        return std::hypot(p.u - footCentre, p.v) < halfWidth ? lancetFoot : notInLancet;
    }
    return p.u < 0.545f ? lancetFoot : lancetBody;
}

Pane lancetPane(const RoseDesign& d, float angle, float x, float y) {
    const int count = d.lancets;
    const Palette& c = d.glass;
    int sector = sectorOf(angle, count, up);
    Local p = toAxis(x, y, axisAngleOf(sector, count, up));
    bool even = sector % 2 == 0;
    switch (lancetPartAt(p)) {
        case lancetFoot:
            return pane(lancets, sector, even ? c.centre : c.lancetFootB);
        case lancetBody:
            // A small pointed light inside the body.
            if (insideVesica(p, 0.565f, 0.655f, 0.03f))
                return pane(lancets, 20 + sector, even ? c.centre : c.lancetLightB);
            return pane(lancets, 40 + sector, even ? c.lancetA : c.lancetB);
        case lancetArch:
            return pane(lancets, 60 + sector, even ? c.lancetArchA : c.lancetA);
        case notInLancet:
            break;
    }
    // Between two lancets: an eye near the rim on a ground of two glasses.
    int gap = sectorOf(angle - pi / count, count, up);
    Local g = toAxis(x, y, axisAngleOf(gap, count, up) + pi / count);
    if (std::hypot(g.u - 0.80f, g.v) < 0.045f) return pane(lancets, 80 + gap, c.eye);
    if (g.u < 0.80f) return pane(lancets, 100 + gap, c.gapInner);
    return pane(lancets, 120 + gap, c.gapOuter);
}

Pane borderPane(const RoseDesign& d, float angle) {
    int sector = sectorOf(angle, d.borderPanes, up);
    const Colour cycle[4] = {d.glass.borderA, d.glass.centre, d.glass.borderB, d.glass.centre};
    return pane(border, sector, cycle[sector % 4]);
}

// The pane under a point given in units of the window's radius, y up.
Pane paneAt(const RoseDesign& d, float x, float y) {
    float rho = std::hypot(x, y);
    float angle = std::atan2(y, x);
    if (rho >= 1.0f) return {};
    if (rho >= borderEnd) return pane(frame, 0, stone);
    if (rho >= lancetRingEnd) return borderPane(d, angle);
    if (rho >= roundelRingEnd) return lancetPane(d, angle, x, y);
    if (rho >= rosetteEnd) return roundelPane(d, angle, x, y);
    return rosettePane(d, rho, angle, x, y);
}

// Distance, in grid cells, from every cell to the nearest cell on a border, where a border
// cell is one whose key differs from a neighbour's: a two-pass chamfer transform.
template <typename Key>
std::vector<float> borderDistance(int n, Key key) {
    constexpr float far = 1e9f;
    std::vector<float> d(static_cast<std::size_t>(n) * n, far);
    auto at = [&](int x, int y) -> float& { return d[static_cast<std::size_t>(y) * n + x]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool onBorder = (x + 1 < n && key(x, y) != key(x + 1, y)) ||
                            (y + 1 < n && key(x, y) != key(x, y + 1)) ||
                            (x > 0 && key(x, y) != key(x - 1, y)) ||
                            (y > 0 && key(x, y) != key(x, y - 1));
            if (onBorder) at(x, y) = 0.0f;
        }
    constexpr float straight = 1.0f;
    constexpr float diagonal = 1.41421356f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + straight);
            if (y > 0) v = std::min(v, at(x, y - 1) + straight);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + diagonal);
            if (x + 1 < n && y > 0) v = std::min(v, at(x + 1, y - 1) + diagonal);
        }
    for (int y = n - 1; y >= 0; --y)
        for (int x = n - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < n) v = std::min(v, at(x + 1, y) + straight);
            if (y + 1 < n) v = std::min(v, at(x, y + 1) + straight);
            if (x + 1 < n && y + 1 < n) v = std::min(v, at(x + 1, y + 1) + diagonal);
            if (x > 0 && y + 1 < n) v = std::min(v, at(x - 1, y + 1) + diagonal);
        }
    return d;
}

// The glass of one fine cell: the pane's colour, a little darker near its leads, mottled like
// hand-made glass, and each pane of a slightly different batch.
Colour glassColour(const Pane& p, float leadDistance, float fx, float fy) {
    float batch = 0.90f + 0.16f * hashUnit(p.id, 7, 11);
    float mottle = 0.86f + 0.28f * tiledFractalNoise(fx, fy, 64, 3, p.id % 5);
    float edge = 0.72f + 0.28f * smoothstep(0.0f, 16.0f, leadDistance);
    return p.colour * (batch * mottle * edge);
}

Image makeRoseWindow(int size, const RoseDesign& design) {
    const int n = size * supersampling;
    const float half = n * 0.5f;
    const float unit = half * windowRadius;  // fine cells per window radius

    std::vector<Pane> panes(static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float wx = (x + 0.5f - half) / unit;
            float wy = (half - (y + 0.5f)) / unit;
            panes[static_cast<std::size_t>(y) * n + x] = paneAt(design, wx, wy);
        }
    auto cell = [&](int x, int y) -> const Pane& {
        return panes[static_cast<std::size_t>(y) * n + x];
    };
    std::vector<float> toPaneBorder =
        borderDistance(n, [&](int x, int y) { return cell(x, y).id; });
    std::vector<float> toRingBorder =
        borderDistance(n, [&](int x, int y) { return cell(x, y).zone; });

    // Lead widths in fine cells from the middle of the came: the rings are set in heavier
    // lead than the panes within them.
    constexpr float paneLead = 3.4f;
    constexpr float ringLead = 6.0f;

    Image image(size, size);
    const float weight = 1.0f / (supersampling * supersampling);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * n + x;
            const Pane& p = panes[i];
            Colour c;
            if (p.zone == outside) {
                c = black;
            } else if (p.zone == frame) {
                c = toRingBorder[i] <= paneLead ? lead : stone;
            } else if (toPaneBorder[i] <= paneLead || toRingBorder[i] <= ringLead) {
                c = lead;
            } else {
                float glassDistance =
                    std::min(toPaneBorder[i] - paneLead, toRingBorder[i] - ringLead);
                c = glassColour(p, glassDistance, x / 16.0f, y / 16.0f);
            }
            Colour& out = image.at(x / supersampling, y / supersampling);
            out = out + c * weight;
        }
    return image;
}

}  // namespace

Image makeStainedGlass(int size) {
    return makeRoseWindow(size, classicRose);
}

Image makeSixfoldRoseWindow(int size) {
    return makeRoseWindow(size, sixfoldRose);
}
