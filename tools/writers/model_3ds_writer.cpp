// The 3DS writer: chunks laid out as id, length and contents, all numbers little-endian.
#include "tools/writers/model_3ds_writer.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "models/chunks_3ds.h"
#include "tools/writers/little_endian.h"

namespace {

constexpr std::uint32_t meshVersion = 3;

// Writes a chunk depth first: a six-byte header, its own data, then each child by recursion.
// Because start is the chunk's own offset in the shared buffer, nested chunks can patch their
// headers without disturbing those around them.
void encodeInto(const Chunk3ds& chunk, std::vector<std::uint8_t>& out) {
    size_t start = out.size();
    appendU16(out, chunk.id);
    // Holds the place of the length, which is unknown until the children have been written.
    appendU32(out, 0);
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    for (const Chunk3ds& child : chunk.children) encodeInto(child, out);
    // The length counts the header too: a version chunk has 6 + 4 bytes, so it stores 10. An
    // override changes just this number; the enclosing chunks still count the bytes really
    // written.
    std::uint32_t length = chunk.length.value_or(static_cast<std::uint32_t>(out.size() - start));
    for (int i = 0; i < 4; ++i) out[start + 2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

// A list's count is 16 bits in the file: a longer list cannot be written, and a count cut to
// 16 bits would leave the rest of the list in the chunk as data no reader expects.
std::uint16_t listCount(std::size_t entries) {
    if (entries > 0xFFFF) {
        std::fprintf(stderr, "3DS writer: a list of %zu entries is longer than 65535\n", entries);
        std::abort();
    }
    return static_cast<std::uint16_t>(entries);
}

// The count and face records are the chunk's own data and the material group is its child, so
// encoding puts the group after the last face.
Chunk3ds faceListChunk(const Mesh3dsSpec& mesh) {
    Chunk3ds faces(faceListId);
    faces.u16(listCount(mesh.faces.size()));
    // Each face takes eight bytes: three vertex indices and a flags word, left at zero.
    for (const auto& face : mesh.faces) faces.u16(face[0]).u16(face[1]).u16(face[2]).u16(0);
    if (!mesh.material.empty()) {
        Chunk3ds group(faceMaterialId);
        group.text(mesh.material).u16(listCount(mesh.faces.size()));
        // The cast loses nothing, since listCount has already stopped longer lists: the highest
        // index is 65534.
        for (size_t i = 0; i < mesh.faces.size(); ++i) group.u16(static_cast<std::uint16_t>(i));
        faces.add(group);
    }
    return faces;
}

}  // namespace

Chunk3ds& Chunk3ds::u8(std::uint8_t value) {
    data.push_back(value);
    return *this;
}

Chunk3ds& Chunk3ds::u16(std::uint16_t value) {
    appendU16(data, value);
    return *this;
}

Chunk3ds& Chunk3ds::u32(std::uint32_t value) {
    appendU32(data, value);
    return *this;
}

Chunk3ds& Chunk3ds::f32(float value) {
    // Keeps the float's bit pattern instead of converting its value: 1.0f is 0x3F800000, stored as
    // 00 00 80 3F.
    return u32(std::bit_cast<std::uint32_t>(value));
}

Chunk3ds& Chunk3ds::text(const std::string& value) {
    data.insert(data.end(), value.begin(), value.end());
    data.push_back(0);
    return *this;
}

Chunk3ds& Chunk3ds::raw(const std::vector<std::uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

Chunk3ds& Chunk3ds::add(const Chunk3ds& child) {
    // Stores a copy, so a child must be complete before it is added; later changes to it don't
    // reach the parent.
    children.push_back(child);
    return *this;
}

std::vector<std::uint8_t> Chunk3ds::encode() const {
    std::vector<std::uint8_t> out;
    encodeInto(*this, out);
    return out;
}

Chunk3ds versionChunk3ds(std::uint32_t version) {
    return Chunk3ds(versionId).u32(version);
}

Chunk3ds materialChunk3ds(const Material3dsSpec& material) {
    Chunk3ds entry(materialId);
    entry.add(Chunk3ds(materialNameId).text(material.name));
    Chunk3ds colour(colour24Id);
    colour.u8(material.colour[0]).u8(material.colour[1]).u8(material.colour[2]);
    // The colour bytes sit one level down, in a colour chunk inside the diffuse chunk, and must be
    // filled in before this copy is taken.
    entry.add(Chunk3ds(diffuseColourId).add(colour));
    if (!material.textureFile.empty())
        entry.add(Chunk3ds(textureMapId).add(Chunk3ds(mapFileId).text(material.textureFile)));
    return entry;
}

Chunk3ds meshObjectChunk3ds(const Mesh3dsSpec& mesh) {
    Chunk3ds vertices(vertexListId);
    vertices.u16(listCount(mesh.vertices.size()));
    for (const Vector3& v : mesh.vertices) vertices.f32(v.x).f32(v.y).f32(v.z);

    Chunk3ds triangles(triangleMeshId);
    triangles.add(vertices).add(faceListChunk(mesh));
    if (!mesh.texCoords.empty()) {
        Chunk3ds mapping(mappingListId);
        mapping.u16(listCount(mesh.texCoords.size()));
        for (const Vector2& t : mesh.texCoords) mapping.f32(t.u).f32(t.v);
        triangles.add(mapping);
    }
    // The name is own data and so comes before the triangle mesh. The chain yields a reference to
    // a temporary, which is copied into the result before the temporary ends.
    return Chunk3ds(namedObjectId).text(mesh.name).add(triangles);
}

Chunk3ds editorChunk3ds(const std::vector<Chunk3ds>& contents) {
    Chunk3ds editor(meshDataId);
    editor.add(Chunk3ds(meshVersionId).u32(meshVersion));
    for (const Chunk3ds& chunk : contents) editor.add(chunk);
    return editor;
}

std::vector<std::uint8_t> encodeModel3ds(const std::vector<Mesh3dsSpec>& meshes,
                                         const std::vector<Material3dsSpec>& materials,
                                         std::uint16_t version) {
    std::vector<Chunk3ds> contents;
    for (const Material3dsSpec& material : materials)
        contents.push_back(materialChunk3ds(material));
    for (const Mesh3dsSpec& mesh : meshes) contents.push_back(meshObjectChunk3ds(mesh));
    // The 16-bit version widens here, so its chunk still carries four bytes.
    return Chunk3ds(primaryId).add(versionChunk3ds(version)).add(editorChunk3ds(contents)).encode();
}
