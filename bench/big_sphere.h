// The big model of the benchmarks: a closed sphere of 100,000 textured quads, as DXF text.
#pragma once

#include <cmath>
#include <string>

#include "core/vector.h"
#include "tools/writers/dxf_writer.h"

inline constexpr int bigModelFaces = 100000;

// The corner (row, column) of a sphere of radius 3 in rows x columns quads. The poles and the
// seam are the same points for every quad that meets there, so the faces close up exactly.
inline Vector3 bigSpherePoint(int rows, int columns, int row, int column) {
    const float pi = 3.14159265f;
    if (row == 0 || row == rows) return Vector3{0.0f, row == 0 ? 3.0f : -3.0f, 0.0f};
    column %= columns;
    float polar = pi * static_cast<float>(row) / static_cast<float>(rows);
    float around = 2.0f * pi * static_cast<float>(column) / static_cast<float>(columns);
    return Vector3{3.0f * std::sin(polar) * std::cos(around), 3.0f * std::cos(polar),
                   3.0f * std::sin(polar) * std::sin(around)};
}

// That sphere on one textured layer, corners counter-clockwise seen from outside: about the
// size of the shipped solids.
inline std::string bigSphereDxf(int rows = 250, int columns = bigModelFaces / 250) {
    auto point = [&](int row, int column) { return bigSpherePoint(rows, columns, row, column); };
    std::string text = dxfEntitiesStart();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            text += encodeDxfFace({"marble_jpg",
                                   {point(row, column), point(row + 1, column),
                                    point(row + 1, column + 1), point(row, column + 1)}});
    return text + dxfEntitiesEnd();
}
