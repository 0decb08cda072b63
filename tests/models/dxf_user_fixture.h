// The fixture of the tests of a DXF model the user brings: DXF text written pair by pair, read as
// the user's model is read (colours, blocks, lines), and drawn alone on a 100 x 100 offscreen
// buffer that shows x and y from 0 to 5 (20 pixels a unit), over a background that stands for
// the room.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "models/dxf_model.h"
#include "tests/models/model_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/file_bytes.h"

using Pairs = std::vector<std::pair<int, std::string>>;

inline std::string dxfPairs(const Pairs& list) {
    std::string text;
    for (const auto& [code, value] : list) text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A file whose ENTITIES section holds `body`.
inline std::string entitiesOf(const std::string& body) {
    return dxfPairs({{0, "SECTION"}, {2, "ENTITIES"}}) + body +
           dxfPairs({{0, "ENDSEC"}, {0, "EOF"}});
}

// A 3DFACE on layer 0 in colour 1 (red), with the code 70 `flags` after its corners when given.
inline std::string faceEntity(const std::array<Vector3, 4>& corners, int flags = -1) {
    Pairs p = {{0, "3DFACE"}, {8, "0"}, {62, "1"}};
    for (int k = 0; k < 4; ++k)
        p.insert(p.end(), {{10 + k, dxfNumber(corners[k].x)},
                           {20 + k, dxfNumber(corners[k].y)},
                           {30 + k, dxfNumber(corners[k].z)}});
    if (flags >= 0) p.push_back({70, std::to_string(flags)});
    return dxfPairs(p);
}

inline constexpr Rgb roomColour = {0, 0, 80};

class DxfUserTest : public ModelTest {
  protected:
    static constexpr float pixelsAUnit = 20.0f;

    DxfUserTest() : ModelTest("lumevra-dxf-user-", 100) {}

    std::unique_ptr<DxfModel> read(const std::string& text) {
        writeFileText("user.dxf", text);
        ModelTextureSearch textures("user.dxf");
        return std::make_unique<DxfModel>(readFileBytes("user.dxf"), "user.dxf", textures);
    }

    // The model alone in drawing mode `mode`, filled or in outline.
    void drawAlone(const DxfModel& model, bool wireframe, int mode = drawUntextured) {
        glViewport(0, 0, width, width);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 5, 0, 5, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(roomColour[0] / 255.0f, roomColour[1] / 255.0f, roomColour[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
        model.draw(mode);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glFinish();
    }

    // The pixel that shows the point (x, y).
    Rgb at(float x, float y) const {
        return platform.pixel(static_cast<int>(x * pixelsAUnit), static_cast<int>(y * pixelsAUnit));
    }
    // Whether anything but the room shows within a pixel of the point (x, y).
    bool drawnNear(float x, float y) const {
        const int cx = static_cast<int>(x * pixelsAUnit), cy = static_cast<int>(y * pixelsAUnit);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (platform.pixel(cx + dx, cy + dy) != roomColour) return true;
        return false;
    }
};
