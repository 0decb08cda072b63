// Procedural textures: every texel is a function of its texture coordinates (s to the right,
// t upwards, both 0 to 1), so the images are the same on every run and every machine.
#include "tools/generators/textures.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float sqrt3 = 1.7320508f;

float fract(float v) {
    return v - std::floor(v);
}

// Fills the image from a function of (s, t) at each texel's centre.
Image paint(int size, const std::function<Colour(float s, float t)>& texel) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float s = (x + 0.5f) / size;
            float t = 1.0f - (y + 0.5f) / size;
            image.at(x, y) = texel(s, t);
        }
    return image;
}

// A point of a triangular face. The face shows the texture's triangle below the diagonal,
// (0, 0), (1, 0), (1, 1), affinely mapped; the texels above the diagonal, which no face
// shows, mirror those below so that filtering across the diagonal finds the same colours.
// x and y place the point in an equilateral triangle of unit side, as the faces are built;
// edge is its distance from the nearest side, centre its distance from the centroid.
struct TrianglePoint {
    float x;
    float y;
    float edge;
    float centre;
};

TrianglePoint trianglePoint(float s, float t) {
    if (t > s) std::swap(s, t);
    float l1 = 1.0f - s;  // barycentric weights of corners 1, 2 and 3
    float l2 = s - t;
    float l3 = t;
    float height = sqrt3 / 2.0f;
    float x = l2 + 0.5f * l3;
    float y = height * l3;
    float edge = std::min({l1, l2, l3}) * height;
    float centre = std::hypot(x - 0.5f, y - height / 3.0f);
    return {x, y, edge, centre};
}

// A gilt rim along the sides of a triangular face, with a dark line on each side of it.
bool triangleRim(const TrianglePoint& p, Colour& colour) {
    constexpr Colour rimGold{0.78f, 0.58f, 0.20f};
    constexpr Colour line{0.10f, 0.07f, 0.04f};
    if (p.edge < 0.012f) {
        colour = line;
    } else if (p.edge < 0.045f) {
        colour = rimGold * (0.85f + 0.3f * smoothstep(0.012f, 0.045f, p.edge));
    } else if (p.edge < 0.056f) {
        colour = line;
    } else {
        return false;
    }
    return true;
}

// Veined stone: bands bent by turbulence, sharpened into veins.
float veins(float x, float y, float frequency, int seed) {
    float turbulence = tiledFractalNoise(x * 4.0f, y * 4.0f, 64, 4, seed);
    float band = std::abs(std::sin((x + 0.6f * y) * frequency * pi + 7.0f * turbulence));
    return std::pow(1.0f - band, 6.0f);
}

}  // namespace

Image makeGlow(int size) {
    return paint(size, [](float s, float t) {
        float r = std::hypot(s - 0.5f, t - 0.5f) * 2.0f;  // 1 at the middle of each side
        float core = std::exp(-(r * r) / (0.22f * 0.22f));
        float halo = 0.55f * std::exp(-(r * r) / (0.5f * 0.5f));
        float fade = 1.0f - smoothstep(0.55f, 0.92f, r);
        float v = std::min(1.0f, core + halo) * fade;
        return Colour{v, v, v};
    });
}

Image makeMosaic(int size) {
    constexpr int tesserae = 16;  // across the tile, which the pattern repeats exactly
    static const Colour bands[4] = {
        {0.05f, 0.34f, 0.38f}, {0.78f, 0.58f, 0.18f}, {0.58f, 0.20f, 0.10f}, {0.70f, 0.66f, 0.55f}};
    return paint(size, [](float s, float t) {
        float gs = s * tesserae;
        float gt = t * tesserae;
        int i = static_cast<int>(gs);
        int j = static_cast<int>(gt);
        float fs = gs - i;
        float ft = gt - j;
        constexpr float grout = 0.1f;
        if (fs < grout || ft < grout) return Colour{0.16f, 0.15f, 0.14f};
        float ring = std::abs(i - 7.5f) + std::abs(j - 7.5f);
        Colour c = bands[(static_cast<int>(ring) / 2) % 4];
        float jitter = 0.85f + 0.3f * hashUnit(i, j, 3);
        float bevel = 1.0f + 0.12f * (ft - fs);  // lit from the top left
        return c * (jitter * bevel);
    });
}

Image makeEnamel(int size) {
    return paint(size, [](float s, float t) {
        float x = s - 0.5f;
        float y = t - 0.5f;
        float ax = std::abs(x);
        float ay = std::abs(y);
        float box = std::max(ax, ay);
        constexpr Colour gold{0.82f, 0.62f, 0.22f};
        constexpr Colour dark{0.12f, 0.05f, 0.03f};
        if (box > 0.47f) return dark;
        if (box > 0.42f) return gold * (0.8f + 0.4f * smoothstep(0.47f, 0.44f, box));
        if (box > 0.405f) return dark;
        // A cross whose arms flare towards their ends.
        auto armHalfWidth = [](float along) { return 0.07f + 0.22f * along * along; };
        bool inX = ax < 0.36f && ay < armHalfWidth(ax);
        bool inY = ay < 0.36f && ax < armHalfWidth(ay);
        bool nearX = ax < 0.375f && ay < armHalfWidth(ax) + 0.015f;
        bool nearY = ay < 0.375f && ax < armHalfWidth(ay) + 0.015f;
        if (inX || inY) return gold * (0.85f + 0.3f * tiledNoise(s * 16.0f, t * 16.0f, 16, 21));
        if (nearX || nearY) return dark;
        float n = tiledFractalNoise(s * 8.0f, t * 8.0f, 8, 3, 22);
        return Colour{0.62f, 0.07f, 0.08f} * (0.75f + 0.4f * n);
    });
}

Image makeWood(int size) {
    return paint(size, [](float s, float t) {
        constexpr float frame = 0.14f;
        bool inFrame = s < frame || s > 1 - frame || t < frame || t > 1 - frame;
        // Stiles run up, rails across: the grain follows each piece.
        bool rail = inFrame && (t < frame || t > 1 - frame) && s > frame && s < 1 - frame;
        float along = rail ? s : t;
        float across = rail ? t : s;
        float n = tiledFractalNoise(along * 2.0f, across * 16.0f, 16, 4, 31);
        float grain = 0.5f + 0.5f * std::sin(across * 70.0f + n * 9.0f);
        Colour light{0.60f, 0.40f, 0.21f};
        Colour darkWood{0.36f, 0.22f, 0.10f};
        Colour c = mix(darkWood, light, 0.35f + 0.65f * grain * grain);
        if (inFrame) {
            // The joints between the frame's pieces and its outer edge.
            float outer = std::min({s, t, 1 - s, 1 - t});
            if (outer < 0.012f) return c * 0.45f;
            return c;
        }
        float left = s - frame;
        float right = 1 - frame - s;
        float bottom = t - frame;
        float top = 1 - frame - t;
        float inner = std::min({left, right, bottom, top});
        constexpr float bevel = 0.06f;
        if (inner < bevel) {
            // The raised panel's bevel: light on the top and left, shade on the others.
            bool lit = inner == left || inner == top;
            return c * (lit ? 1.15f : 0.7f);
        }
        return c * 1.05f;
    });
}

Image makeMarble(int size) {
    return paint(size, [](float s, float t) {
        TrianglePoint p = trianglePoint(s, t);
        Colour rim;
        if (triangleRim(p, rim)) return rim;
        constexpr float inlay = 0.11f;
        if (p.edge < inlay) {
            float v = veins(p.x * 2.0f, p.y * 2.0f, 9.0f, 41);
            return mix(Colour{0.04f, 0.26f, 0.16f}, Colour{0.30f, 0.55f, 0.38f}, v);
        }
        if (p.edge < inlay + 0.01f) return Colour{0.10f, 0.07f, 0.04f};
        float v = veins(p.x, p.y, 3.0f, 43);
        float cloud = tiledFractalNoise(p.x * 6.0f, p.y * 6.0f, 64, 3, 44);
        Colour white{0.80f, 0.78f, 0.74f};
        Colour grey{0.38f, 0.38f, 0.42f};
        return mix(white * (0.9f + 0.12f * cloud), grey, 0.85f * v);
    });
}

Image makeGilding(int size) {
    return paint(size, [](float s, float t) {
        TrianglePoint p = trianglePoint(s, t);
        Colour rim;
        if (triangleRim(p, rim)) return rim;
        Colour gold{0.70f, 0.50f, 0.16f};
        Colour dark{0.22f, 0.13f, 0.04f};
        float angle = std::atan2(p.y - sqrt3 / 6.0f, p.x - 0.5f);
        float petal = 0.11f + 0.05f * std::cos(6.0f * angle);
        if (p.centre < 0.035f) return gold * 1.25f;
        if (p.centre < petal) return gold * (1.42f - 0.45f * p.centre / petal);
        if (p.centre < petal + 0.012f) return dark;
        // Chased lines: triangles nested inside the rim, and a fine hatching between them.
        float ring = fract(p.edge * 22.0f);
        if (ring < 0.16f) return dark * 1.4f;
        float hatch = 0.5f + 0.5f * std::sin((p.x + p.y) * 180.0f);
        return gold * (0.85f + 0.2f * hatch);
    });
}

Image makeLapis(int size) {
    return paint(size, [size](float s, float t) {
        TrianglePoint p = trianglePoint(s, t);
        Colour rim;
        if (triangleRim(p, rim)) return rim;
        float n = tiledFractalNoise(p.x * 5.0f, p.y * 5.0f, 64, 4, 51);
        Colour c = mix(Colour{0.04f, 0.06f, 0.30f}, Colour{0.14f, 0.24f, 0.68f}, n);
        float calcite = veins(p.x, p.y, 2.0f, 52);
        c = mix(c, Colour{0.55f, 0.58f, 0.66f}, 0.5f * calcite);
        // Pyrite: gold specks in about one cell of three texels in eight.
        float cells = size / 3.0f;
        int cx = static_cast<int>(s * cells);
        int cy = static_cast<int>(t * cells);
        if (hashUnit(cx, cy, 53) < 0.12f) c = mix(c, Colour{0.92f, 0.76f, 0.32f}, 0.8f);
        return c;
    });
}

Image makeStoneWall(int size) {
    return paint(size, [](float s, float t) {
        constexpr int courses = 2;
        int course = static_cast<int>(t * courses);
        float ct = t * courses - course;
        float cs = fract(s + (course % 2 == 1 ? 0.5f : 0.0f));
        int block = course * 7 + (s + (course % 2 == 1 ? 0.5f : 0.0f) >= 1.0f ? 1 : 0);
        constexpr float jointAcross = 0.008f;
        constexpr float jointUp = 0.016f;
        float toJoint =
            std::min({cs / jointAcross, (1 - cs) / jointAcross, ct / jointUp, (1 - ct) / jointUp});
        if (toJoint < 1.0f) {
            float grit = tiledNoise(s * 64.0f, t * 64.0f, 64, 61);
            return Colour{0.40f, 0.38f, 0.35f} * (0.85f + 0.3f * grit);
        }
        float tint = hashUnit(block, course, 62);
        Colour stone = mix(Colour{0.70f, 0.65f, 0.56f}, Colour{0.78f, 0.74f, 0.66f}, tint);
        float grain = tiledFractalNoise(s * 8.0f, t * 8.0f, 8, 5, 63);
        float edge = 0.8f + 0.2f * smoothstep(1.0f, 5.0f, toJoint);
        return stone * ((0.8f + 0.35f * grain) * edge);
    });
}

Image makeFloor(int size) {
    return paint(size, [](float s, float t) {
        int i = static_cast<int>(s * 2.0f);
        int j = static_cast<int>(t * 2.0f);
        float fs = s * 2.0f - i;
        float ft = t * 2.0f - j;
        constexpr float grout = 0.012f;
        if (fs < grout || ft < grout || fs > 1 - grout || ft > 1 - grout)
            return Colour{0.12f, 0.11f, 0.10f};
        bool light = (i + j) % 2 == 0;
        float v = veins(s + 0.37f * i, t + 0.61f * j, 2.0f, light ? 71 : 72);
        float cloud = tiledFractalNoise(s * 8.0f, t * 8.0f, 8, 3, 73);
        if (light)
            return mix(Colour{0.80f, 0.77f, 0.70f} * (0.92f + 0.1f * cloud),
                       Colour{0.45f, 0.44f, 0.44f}, 0.7f * v);
        return mix(Colour{0.10f, 0.12f, 0.11f} * (0.85f + 0.3f * cloud),
                   Colour{0.55f, 0.55f, 0.50f}, 0.6f * v);
    });
}

Image makeCeiling(int size) {
    return paint(size, [](float s, float t) {
        float x = s - 0.5f;
        float y = t - 0.5f;
        float box = std::max(std::abs(x), std::abs(y));
        Colour beam{0.42f, 0.27f, 0.13f};
        Colour gilt{0.80f, 0.62f, 0.24f};
        float grain = tiledFractalNoise(s * 4.0f, t * 24.0f, 8, 3, 81);
        if (box > 0.43f) return beam * (0.8f + 0.35f * grain);
        if (box > 0.41f) return gilt;
        if (box > 0.36f) {
            // The stepped moulding down into the coffer: lit from above.
            bool top = y > 0 && std::abs(y) >= std::abs(x);
            bool left = x < 0 && std::abs(x) > std::abs(y);
            return beam * (top || left ? 1.2f : 0.6f);
        }
        if (box > 0.345f) return gilt * 0.8f;
        // The coffer's blue ground with a gilt eight-pointed star.
        float r = std::hypot(x, y);
        float angle = std::atan2(y, x);
        float star = 0.08f + 0.12f * std::pow(std::abs(std::cos(4.0f * angle)), 6.0f);
        if (r < star) return gilt * (1.1f - 0.25f * r / star);
        float n = tiledFractalNoise(s * 8.0f, t * 8.0f, 8, 3, 82);
        return Colour{0.08f, 0.12f, 0.38f} * (0.85f + 0.3f * n);
    });
}

Image makePorcelain(int size) {
    return paint(size, [](float s, float t) {
        Colour glaze{0.56f, 0.57f, 0.61f};
        Colour cobalt{0.08f, 0.16f, 0.52f};
        float n = tiledFractalNoise(s * 8.0f, t * 8.0f, 8, 3, 91);
        Colour ground = glaze * (0.95f + 0.08f * n);
        // Bands around the pot at fixed heights, and a vine between the two middle ones.
        auto band = [&](float centre, float halfWidth) { return std::abs(t - centre) < halfWidth; };
        if (band(0.10f, 0.035f) || band(0.90f, 0.035f) || band(0.30f, 0.012f) ||
            band(0.70f, 0.012f))
            return cobalt * (0.9f + 0.2f * n);
        if (band(0.16f, 0.006f) || band(0.84f, 0.006f)) return cobalt;
        float vine = 0.5f + 0.11f * std::sin(s * 6.0f * pi);
        if (std::abs(t - vine) < 0.012f) return cobalt;
        // Leaves: round blots on alternate sides of the vine.
        for (int k = 0; k < 12; ++k) {
            float ls = (k + 0.5f) / 12.0f;
            float lt = 0.5f + 0.11f * std::sin(ls * 6.0f * pi) + (k % 2 == 0 ? 0.06f : -0.06f);
            if (std::hypot((s - ls) * 1.6f, t - lt) < 0.035f) return cobalt * 1.2f;
        }
        return ground;
    });
}
