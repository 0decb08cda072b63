// Closedness of meshes: the shipped solids and the teapot as read, and small triangle lists
// that are closed, open, or closed with one face turned the wrong way.
#include "models/closed_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/load_failed.h"
#include "core/vector_math.h"
#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "tests/support/test_platform.h"

namespace {

// A tetrahedron's four faces, counter-clockwise seen from outside.
std::vector<Triangle> tetrahedron() {
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
    return {{a, c, b}, {a, b, d}, {a, d, c}, {b, c, d}};
}

TEST(ClosedMesh, SmallMeshesAreClosedOnlyWhenEveryEdgeJoinsTwoFacesRunningOpposite) {
    const Vector3 b{1, 0, 0}, c{0, 1, 0};
    std::vector<Triangle> flipped = tetrahedron();
    std::swap(flipped[3][0], flipped[3][1]);
    std::vector<Triangle> open = tetrahedron();
    open.pop_back();
    std::vector<Triangle> withSliver = tetrahedron();
    withSliver.push_back({b, c, c});  // no area: left out
    std::vector<Triangle> withFin = tetrahedron();
    withFin.push_back({b, c, Vector3{2, 2, 2}});  // a third face on the edge b-c
    withFin.push_back({c, b, Vector3{2, 2, 2}});
    std::vector<Triangle> twice = tetrahedron();
    const std::vector<Triangle> copy = tetrahedron();
    twice.insert(twice.end(), copy.begin(), copy.end());
    std::vector<Triangle> notANumber = tetrahedron();
    notANumber[0][0].x = std::nanf("");

    const struct {
        const char* name;
        const std::vector<Triangle>& mesh;
        bool closed;
    } cases[] = {
        {"tetrahedron", tetrahedron(), true},
        {"one face flipped", flipped, false},
        {"one face missing", open, false},
        {"a face of no area added", withSliver, true},
        {"a fin on one edge", withFin, false},
        {"the same faces twice", twice, false},
        {"a corner that is not a number", notANumber, false},
        {"no faces", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isClosedSurface(c.mesh), c.closed) << c.name;
}

// Which way a closed surface's faces look, from the sign of the volume they enclose: the same
// wherever the solid stands, and for a fine mesh far from the origin.
TEST(ClosedMesh, TheFacesOfAClosedSurfaceLookOutwardUnlessEveryOneIsTurned) {
    auto moved = [](std::vector<Triangle> mesh, Vector3 by) {
        for (Triangle& t : mesh)
            for (Vector3& p : t) p = p + by;
        return mesh;
    };
    auto withoutLast = [](std::vector<Triangle> mesh) {
        mesh.pop_back();
        return mesh;
    };
    auto turned = [](std::vector<Triangle> mesh) {
        for (Triangle& t : mesh) std::swap(t[1], t[2]);
        return mesh;
    };
    const struct {
        const char* name;
        std::vector<Triangle> mesh;
        SurfaceShape shape;
    } cases[] = {
        {"tetrahedron", tetrahedron(), {true, false}},
        {"every face turned", turned(tetrahedron()), {true, true}},
        {"far from the origin", moved(tetrahedron(), {1e4f, -2e4f, 3e4f}), {true, false}},
        {"turned, far from the origin",
         turned(moved(tetrahedron(), {-1e4f, 0, 5e3f})),
         {true, true}},
        {"open, turned", turned(withoutLast(tetrahedron())), {false, false}},
    };
    for (const auto& c : cases) {
        const SurfaceShape shape = surfaceShapeOf(c.mesh);
        EXPECT_EQ(shape.closed, c.shape.closed) << c.name;
        EXPECT_EQ(shape.facesInward, c.shape.facesInward) << c.name;
    }
}

TEST(ClosedMesh, ShippedModelsAreDecidedAtLoad) {
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    loadFailed = 0;
    const struct {
        const char* file;
        bool closed;
        bool facesInward;
    } solids[] = {
        // The solids' faces run clockwise seen from outside, as their files give them.
        {"data/6kriz.dxf", true, true},
        {"data/Tetrahedron_4.dxf", true, true},
        {"data/Hexahedron_6.dxf", true, true},
        {"data/Octahedron_8.dxf", true, true},
        {"data/Icosahedron_20.dxf", true, true},
        {"data/steny.dxf", true, false}  // the room: a closed box seen from inside
    };
    for (const auto& s : solids) {
        DxfModel model(s.file);
        ASSERT_EQ(loadFailed, 0) << s.file;
        EXPECT_EQ(model.surface.closed, s.closed) << s.file;
        EXPECT_EQ(model.surface.facesInward, s.facesInward) << s.file;
    }
    // The teapot is not a closed surface.
    Model3ds teapot("data/teapot.3ds");
    ASSERT_EQ(loadFailed, 0);
    EXPECT_FALSE(teapot.surface.closed);
}

}  // namespace
