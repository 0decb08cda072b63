// libFuzzer target for the OBJ path: any text, up to its first zero byte the OBJ file and after
// it the material library every mtllib line reads, must give a model whose parts hold whole
// triangles (of some area, or on their face's outline), then whole lines, then points, with a
// normal (and a texture coordinate, a colour and an edge flag, or none) at every corner, which is
// what each part's draws of its corners read; fitting it into the model slot keeps that, and the
// model draws in all three modes, in fill and in wireframe.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "models/model_slot.h"
#include "models/obj_model.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool unitOrZero(const Vector3& n) {
    float size = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return size == 0.0f || std::fabs(size - 1.0f) < 1e-3f;
}

// Twice the area, in double: 0 only for corners in one line.
bool hasArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return uy * vz - uz * vy != 0.0 || uz * vx - ux * vz != 0.0 || ux * vy - uy * vx != 0.0;
}

void checkConsistent(const ObjModel& model, bool fitted) {
    for (const ObjPart& part : model.parts) {
        // The draws send every corner of the part, from each array they enable.
        const std::size_t corners = part.positions.size();
        require(corners > 0);
        require(part.lineCorners + part.pointCorners <= corners);
        require(part.triangleCorners() % 3 == 0);
        require(part.lineCorners % 2 == 0);
        require(part.normals.size() == corners);
        require(part.texCoords.empty() || part.texCoords.size() == corners);
        require(part.colours.empty() || part.colours.size() == corners);
        require(part.edgeFlags.empty() || part.edgeFlags.size() == part.triangleCorners());
        for (const Vector3& n : part.normals) require(unitOrZero(n));
        // Pieces of no area are dropped as the faces are cut (scaling may make some later),
        // but for those that carry an edge of their face's outline.
        for (std::size_t i = 0; !fitted && i < part.triangleCorners(); i += 3) {
            const bool outline = part.edgeFlags.empty() || part.edgeFlags[i] ||
                                 part.edgeFlags[i + 1] || part.edgeFlags[i + 2];
            require(outline ||
                    hasArea(part.positions[i], part.positions[i + 1], part.positions[i + 2]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TestPlatform& platform = fuzzPlatform();
    platform.boxes.clear();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string obj = input.substr(0, split);
    std::string mtl = split == std::string::npos ? std::string() : input.substr(split + 1);
    ObjModel model(obj, mtl, "fuzz.obj");
    checkConsistent(model, false);
    fitIntoModelSlot(model);
    checkConsistent(model, true);
    for (GLenum polygons : {GL_FILL, GL_LINE}) {
        glPolygonMode(GL_FRONT_AND_BACK, polygons);
        for (int mode : {0, 1, 2}) model.draw(mode);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    return 0;
}
