// libFuzzer target for the 3DS reader and model: any bytes, read from memory, must give a
// model whose lists agree with their counts and whose faces' vertex numbers lie inside every
// array the draw sends (vertices, normals and the texture coordinates it has), and that model
// must draw in all three modes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "models/model_3ds.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool terminated(const char* text, std::size_t size) {
    return strnlen(text, size) < size;
}

void checkConsistent(const Model3ds& model) {
    require(model.objectCount == static_cast<int>(model.objects.size()));
    require(model.materialCount == static_cast<int>(model.materials.size()));
    for (const MeshObject& object : model.objects) {
        require(object.vertexCount == static_cast<int>(object.vertices.size()));
        require(object.vertexCount == static_cast<int>(object.normals.size()));
        require(object.faceCount == static_cast<int>(object.faces.size()));
        require(object.texCoordCount == static_cast<int>(object.texCoords.size()));
        require(object.texCoords.empty() || object.texCoordCount >= object.vertexCount);
        for (const MeshFace& face : object.faces)
            for (std::int32_t index : face.indices) {
                requireVertexInside(index, {object.vertices.size(), object.normals.size()});
                if (!object.texCoords.empty())
                    requireVertexInside(index, {object.texCoords.size()});
            }
        require(object.materialIndex >= -1 &&
                object.materialIndex < std::max(model.materialCount, 1));
        require(terminated(object.name, sizeof object.name));
    }
    for (const MaterialInfo& material : model.materials)
        require(terminated(material.name, sizeof material.name) &&
                terminated(material.textureFile, sizeof material.textureFile));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TestPlatform& platform = fuzzPlatform();
    platform.boxes.clear();
    MemorySource3ds source(data, size);
    Model3ds model(source, "fuzz.3ds");
    checkConsistent(model);
    for (int mode : {0, 1, 2}) model.draw(mode);
    return 0;
}
