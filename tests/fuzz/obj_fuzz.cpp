// libFuzzer target for the OBJ path: any text, up to its first zero byte the OBJ file and after
// it the material library every mtllib line reads, must give a model whose parts hold whole
// triangles with a normal (and a texture coordinate, or none) at every corner, which is what
// each part's draw of all its corners reads; fitting it into the model slot keeps that, and
// the model draws in all three modes.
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

void checkConsistent(const ObjModel& model) {
    for (const ObjPart& part : model.parts) {
        // The draw sends every corner of the part, from each array it enables.
        require(part.positions.size() % 3 == 0);
        require(part.normals.size() == part.positions.size());
        require(part.texCoords.empty() || part.texCoords.size() == part.positions.size());
        for (const Vector3& n : part.normals) require(unitOrZero(n));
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
    checkConsistent(model);
    fitIntoModelSlot(model);
    checkConsistent(model);
    for (int mode : {0, 1, 2}) model.draw(mode);
    return 0;
}
