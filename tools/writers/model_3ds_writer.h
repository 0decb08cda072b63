// Writes 3DS mesh files as bytes: the chunks the 3DS reader understands, for the teapot
// generator and the tests' fixtures, plus a chunk builder for fixtures of broken files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/vector.h"

struct Mesh3dsSpec {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<std::array<std::uint16_t, 3>> faces;
    std::vector<Vector2> texCoords;  // empty: no mapping list is written
    std::string material;            // empty: no face material group is written
};

struct Material3dsSpec {
    std::string name;
    std::array<std::uint8_t, 3> colour = {0, 0, 0};
    std::string textureFile;  // empty: no texture map is written
};

// One chunk: its id, its own data and its sub-chunks. The length in the header is computed
// from the contents unless `length` is set, which writes that number instead (for fixtures
// whose lengths lie).
struct Chunk3ds {
    std::uint16_t id = 0;
    std::vector<std::uint8_t> data;
    std::vector<Chunk3ds> children;
    std::optional<std::uint32_t> length;

    explicit Chunk3ds(std::uint16_t chunkId) : id(chunkId) {}

    // Appenders for the chunk's own data, little-endian; each returns the chunk.
    Chunk3ds& u8(std::uint8_t value);
    Chunk3ds& u16(std::uint16_t value);
    Chunk3ds& u32(std::uint32_t value);
    Chunk3ds& f32(float value);
    Chunk3ds& text(const std::string& value);  // the characters and a terminating zero
    Chunk3ds& raw(const std::vector<std::uint8_t>& bytes);
    Chunk3ds& add(const Chunk3ds& child);

    std::vector<std::uint8_t> encode() const;
};

// The pieces of encodeModel3ds, for fixtures that add chunks of their own.
Chunk3ds versionChunk3ds(std::uint32_t version);             // 0x0002
Chunk3ds materialChunk3ds(const Material3dsSpec& material);  // 0xAFFF
Chunk3ds meshObjectChunk3ds(const Mesh3dsSpec& mesh);        // 0x4000
// 0x3D3D with the mesh version chunk (0x3D3E) first, then the given chunks.
Chunk3ds editorChunk3ds(const std::vector<Chunk3ds>& contents);

// The primary chunk (0x4D4D) holding the version chunk and the editor chunk; the editor holds
// the materials first (so that the objects' face material groups can name them), then one
// named object per mesh with its triangle mesh: vertex list, face list with the material
// group of all its faces inside, mapping list.
std::vector<std::uint8_t> encodeModel3ds(const std::vector<Mesh3dsSpec>& meshes,
                                         const std::vector<Material3dsSpec>& materials,
                                         std::uint16_t version = 3);
