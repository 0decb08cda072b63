// The 3DS tests' common fixture: a test platform with an offscreen GL context, a temporary
// working directory with an empty data/ (so that material textures are looked for there and
// nowhere else), and models built from bytes made with the 3DS writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/load_failed.h"
#include "models/model_3ds.h"
#include "tests/models/model_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"

using Bytes = std::vector<std::uint8_t>;

// Two triangles covering the square from (-1, -1) to (1, 1) in the z = 0 plane, facing +z,
// with u running 0..1 along x and v along y.
inline Mesh3dsSpec squareMesh(const std::string& name, const std::string& material) {
    return {name,
            {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
            {{0, 1, 2}, {0, 2, 3}},
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
            material};
}

inline const Material3dsSpec redMaterial = {"Red", {255, 0, 0}, ""};
inline const Material3dsSpec wood = {"Wood", {0, 0, 255}, "wood.jpg"};

// A file of the primary chunk holding the given chunks.
inline Bytes primaryFile(const std::vector<Chunk3ds>& chunks) {
    Chunk3ds primary(0x4D4D);
    for (const Chunk3ds& chunk : chunks) primary.add(chunk);
    return primary.encode();
}

inline Bytes emptyPrimaryFile() {
    return primaryFile({});
}

class Model3dsTest : public ModelTest {
  protected:
    Model3dsTest() : ModelTest("lumevra-3ds-") {}

    // The whole construction (reading, normals, textures, GL enables) from bytes in memory.
    std::unique_ptr<Model3ds> build(const Bytes& bytes, const char* path = "model.3ds") {
        MemorySource3ds source(bytes.data(), bytes.size());
        return std::make_unique<Model3ds>(source, path);
    }

    // The reader alone: an empty model, then the bytes read into it. No texture is loaded.
    std::unique_ptr<Model3ds> readOnly(const Bytes& bytes, const char* path = "model.3ds") {
        std::unique_ptr<Model3ds> model = build(emptyPrimaryFile());
        MemorySource3ds source(bytes.data(), bytes.size());
        model->reader.importFrom(*model, source, path);
        return model;
    }
};

// What every constructed model must hold, whatever its file was: lists that agree with their
// counts, faces inside the vertex list, a normal per vertex, a texture coordinate per vertex
// or none, terminated names and material indices inside the material list or -1.
inline void expectConsistent(const Model3ds& model) {
    ASSERT_EQ(model.objectCount, static_cast<int>(model.objects.size()));
    ASSERT_EQ(model.materialCount, static_cast<int>(model.materials.size()));
    for (const MeshObject& object : model.objects) {
        ASSERT_EQ(object.vertexCount, static_cast<int>(object.vertices.size()));
        ASSERT_EQ(object.vertexCount, static_cast<int>(object.normals.size()));
        ASSERT_EQ(object.faceCount, static_cast<int>(object.faces.size()));
        ASSERT_EQ(object.texCoordCount, static_cast<int>(object.texCoords.size()));
        ASSERT_TRUE(object.texCoords.empty() || object.texCoordCount >= object.vertexCount);
        for (const MeshFace& face : object.faces)
            for (std::int32_t index : face.indices)
                ASSERT_TRUE(index >= 0 && index < object.vertexCount);
        ASSERT_LT(strnlen(object.name, sizeof object.name), sizeof object.name);
        ASSERT_GE(object.materialIndex, -1);
        ASSERT_TRUE(object.materialIndex < std::max(model.materialCount, 1));
    }
    for (const MaterialInfo& material : model.materials) {
        ASSERT_LT(strnlen(material.name, sizeof material.name), sizeof material.name);
        ASSERT_LT(strnlen(material.textureFile, sizeof material.textureFile),
                  sizeof material.textureFile);
    }
}
