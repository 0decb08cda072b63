// The DXF tests' common fixture: a test platform with an offscreen GL context, a temporary
// working directory whose data/ holds the layer textures, and loading a DXF text from there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/load_failed.h"
#include "models/dxf_model.h"
#include "tests/models/model_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/jpeg_writer.h"

// The corners of the unit square in the x-y plane, counter-clockwise seen from +z.
inline std::array<Vector3, 4> unitSquare(float x = 0.0f, float width = 1.0f) {
    return {Vector3{x, 0, 0}, Vector3{x + width, 0, 0}, Vector3{x + width, 1, 0}, Vector3{x, 1, 0}};
}

inline std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class DxfTest : public ModelTest {
  protected:
    DxfTest() : ModelTest("dxf_test_") {}

    std::unique_ptr<DxfModel> load(const std::string& text) {
        writeFileText("model.dxf", text);
        return std::make_unique<DxfModel>("model.dxf");
    }

    // A 4 x 4 image in data/ whose four 2 x 2 quarters are red (bottom left), green (bottom
    // right), blue (top left) and white (top right).
    static std::vector<std::uint8_t> quarters(bool topDown) {
        std::vector<std::uint8_t> rgb;
        for (int row = 0; row < 4; ++row) {
            bool top = topDown ? row < 2 : row >= 2;
            for (int column = 0; column < 4; ++column) {
                bool right = column >= 2;
                std::uint8_t r = !top && !right ? 255 : top && right ? 255 : 0;
                std::uint8_t g = !top && right ? 255 : top && right ? 255 : 0;
                std::uint8_t b = top ? 255 : 0;
                rgb.insert(rgb.end(), {r, g, b});
            }
        }
        return rgb;
    }
    void writeBmp(const std::string& name) {
        writeFileBytes("data/" + name, encodeBmp24(4, 4, quarters(false)));
    }
    void writeJpeg(const std::string& name) {
        writeFileBytes("data/" + name, encodeJpeg(4, 4, 3, quarters(true), 90));
    }
};
