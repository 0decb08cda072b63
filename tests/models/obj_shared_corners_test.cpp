// An OBJ part's filled triangles are drawn by index, a corner equal to one of the two triangles
// before it (in position, normal, texture coordinate and colour) taking that one's number: the
// picture is the one its corners give drawn from the arrays as they stand, and a model whose
// memory budget has no room to spare for the numbers still loads, drawn from the arrays.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model_memory.h"
#include "models/drawing_mode.h"
#include "models/obj_model.h"
#include "tests/models/model_test.h"
#include "tests/support/rgb.h"

namespace {

// Two squares side by side, (0, 0) to (2, 1), the edge x = 1 between them; `faces` names
// their corners.
std::string twoSquares(const std::string& extra, const std::string& faces) {
    return "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n" + extra + faces;
}

// A bumpy grid of `n` x `n` squares with the normals of its bumps, as an exporter writes a
// smooth mesh: every vertex its own v, vt and vn, the faces row by row.
std::string bumpyGrid(int n) {
    std::string text;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            const float fx = float(x) / float(n), fy = float(y) / float(n);
            const float z = 0.3f * (fx - 0.5f) * (fy - 0.5f);
            text += "v " + std::to_string(2 * fx - 1) + " " + std::to_string(2 * fy - 1) + " " +
                    std::to_string(z) + "\n";
            text += "vt " + std::to_string(fx) + " " + std::to_string(fy) + "\n";
            text += "vn " + std::to_string(-0.3f * (fy - 0.5f)) + " " +
                    std::to_string(-0.3f * (fx - 0.5f)) + " 1\n";
        }
    }
    auto at = [&](int x, int y) { return std::to_string(y * (n + 1) + x + 1); };
    auto corner = [&](int x, int y) { return at(x, y) + "/" + at(x, y) + "/" + at(x, y); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            text += "f " + corner(x, y) + " " + corner(x + 1, y) + " " + corner(x + 1, y + 1) +
                    " " + corner(x, y + 1) + "\n";
    return text;
}

}  // namespace

class ObjSharedCornersTest : public ModelTest {
  protected:
    ObjSharedCornersTest() : ModelTest("lumevra-obj-shared-", 96) {}

    // The model's view: the grid turned a little, over a blue background.
    void setView() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.1, 1.1, -1.1, 1.1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(20.0f, 1.0f, 0.5f, 0.0f);
        glClearColor(0, 0, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(ObjSharedCornersTest, EqualCornersOfTheTrianglesBeforeShareTheirNumber) {
    const struct {
        const char* what;
        std::string obj;
        std::size_t workedOut;  // of the 12 corners of four triangles
    } cases[] = {
        {"two squares sharing their edge", twoSquares("", "f 1 2 3 4\nf 2 5 6 3\n"), 6},
        {"the same with one normal each",
         twoSquares("vn 0 0 1\n", "f 1//1 2//1 3//1 4//1\nf 2//1 5//1 6//1 3//1\n"), 6},
        {"the edge with other texture coordinates in the second",
         twoSquares("vt 0 0\nvt 1 1\n", "f 1/1 2/1 3/1 4/1\nf 2/2 5/2 6/2 3/2\n"), 8},
        {"the edge with other normals in the second",
         twoSquares("vn 0 0 1\nvn 0 1 1\n", "f 1//1 2//1 3//1 4//1\nf 2//2 5//2 6//2 3//2\n"), 8},
        {"the last of four triangles, whose corners 4 and 1 the first had, three before",
         twoSquares("", "f 1 2 4\nf 2 5 3\nf 5 6 3\nf 3 4 1\n"), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjModel model(c.obj, "", "shared.obj");
        ASSERT_EQ(model.parts.size(), 1u);
        const ObjPart& part = model.parts[0];
        ASSERT_EQ(part.triangleIndices.size(), part.triangleCorners());
        EXPECT_EQ(distinctNumbers(part.triangleIndices), c.workedOut);
    }
}

TEST_F(ObjSharedCornersTest, ASmoothMeshDrawnByIndexGivesThePixelsOfItsOwnCorners) {
    ObjModel model(bumpyGrid(12), "", "grid.obj");
    ASSERT_EQ(model.parts.size(), 1u);
    const ObjPart& part = model.parts[0];
    ASSERT_LT(distinctNumbers(part.triangleIndices), part.triangleCorners() / 2)
        << "few corners are shared";

    const std::vector<Rgb> byIndex = litPixels([&] {
        setView();
        model.draw(drawUntextured);
    });
    const std::vector<Rgb> fromCorners = litPixels([&] {
        setView();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, part.positions.data());
        glNormalPointer(GL_FLOAT, 0, part.normals.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(part.triangleCorners()));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    });

    EXPECT_EQ(differingPixels(byIndex, fromCorners), 0u);
    // The frame's corner shows the background; the grid covers more than half the frame.
    EXPECT_GT(std::count_if(byIndex.begin(), byIndex.end(),
                            [&](const Rgb& c) { return c != byIndex[0]; }),
              static_cast<long>(byIndex.size() / 2));
}

// The numbers are room the model can do without: where its budget has none to spare, the
// model loads all the same, without them, and is not refused.
TEST_F(ObjSharedCornersTest, WithoutRoomToSpareForTheNumbersTheModelLoadsWithoutThem) {
    const std::string obj = bumpyGrid(4);
    beginModelMemoryCount(std::uint64_t{1} << 30);
    std::size_t corners = 0;
    {
        ObjModel model(obj, "", "grid.obj");
        corners = model.parts.at(0).triangleCorners();
    }
    const std::uint64_t whole = modelMemoryCounted();
    endModelMemoryCount();

    const struct {
        std::uint64_t budget;
        bool numbered;
    } cases[] = {{whole, true}, {whole - 1, false}, {whole - corners * sizeof(GLuint), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        beginModelMemoryCount(c.budget);
        ObjModel model(obj, "", "grid.obj");
        const bool exceeded = modelMemoryExceeded();
        endModelMemoryCount();
        EXPECT_FALSE(exceeded);
        ASSERT_EQ(model.parts.size(), 1u);
        EXPECT_EQ(model.parts[0].triangleCorners(), corners);
        EXPECT_EQ(!model.parts[0].triangleIndices.empty(), c.numbered);
    }
}
