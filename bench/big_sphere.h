// The big model of the benchmarks: a closed sphere of 100,000 textured quads, as DXF text, and
// the same sphere as the OBJ text an exporter writes.
#pragma once

#include <cmath>
#include <cstdio>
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

// The same sphere as an exporter writes it to OBJ: each point once (one vertex at each pole and
// none twice along the seam, so the faces close up by their vertex numbers), with its unit
// normal (vn) and a texture coordinate for every corner (vt, the seam's column twice, at u = 0
// and u = 1), and faces "f v/vt/vn ..." in the DXF ball's order: quads, and triangles around
// the poles, where a quad would name the pole twice. Numbers are written as exporters write
// them, six decimals for positions and texture coordinates, four for normals. The faces use
// the material "marble" of the material library `library` (bigSphereMaterials), when it is
// named.
inline std::string bigSphereObj(int rows = 250, int columns = bigModelFaces / 250,
                                const std::string& library = "") {
    std::string text = "# The benchmarks' ball\n";
    if (!library.empty()) text += "mtllib " + library + "\n";
    char number[96];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(number, sizeof number, format, values...);
        text += number;
    };
    // Vertex 1 is the north pole, then the rows' points row by row, and last the south pole.
    auto vertex = [&](int row, int column) {
        if (row == 0) return 1;
        if (row == rows) return 2 + (rows - 1) * columns;
        return 2 + (row - 1) * columns + column % columns;
    };
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column < (row == 0 || row == rows ? 1 : columns); ++column) {
            const Vector3 p = bigSpherePoint(rows, columns, row, column);
            add("v %.6f %.6f %.6f\n", p.x, p.y, p.z);
        }
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column < (row == 0 || row == rows ? 1 : columns); ++column) {
            const Vector3 p = bigSpherePoint(rows, columns, row, column);
            add("vn %.4f %.4f %.4f\n", p.x / 3.0f, p.y / 3.0f, p.z / 3.0f);
        }
    // Texture coordinate (row, column) is number 1 + row * (columns + 1) + column.
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            add("vt %.6f %.6f\n", static_cast<float>(column) / static_cast<float>(columns),
                1.0f - static_cast<float>(row) / static_cast<float>(rows));
    auto corner = [&](int row, int column) {
        const int v = vertex(row, column);
        add(" %d/%d/%d", v, 1 + row * (columns + 1) + column, v);
    };
    text += "usemtl marble\n";
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            text += "f";
            if (row > 0) corner(row, column);
            corner(row + 1, column);
            if (row + 1 < rows) corner(row + 1, column + 1);
            corner(row, column + 1);
            text += "\n";
        }
    return text;
}

// The ball's material library: the marble texture on white.
inline std::string bigSphereMaterials() {
    return "newmtl marble\nKd 1.000000 1.000000 1.000000\nmap_Kd marble.jpg\n";
}
