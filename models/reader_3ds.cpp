// The 3DS chunk reader. Each level reads the sub-chunks of its parent while the parent's
// accounting (bytesRead) is below its length, and adds each sub-chunk's bytesRead to the
// parent when the sub-chunk is done; a handler that leaves part of its chunk unread hands
// the rest to the enclosing level, which reads it as the next sub-chunks (this is how the
// material group stored inside a face list reaches the object level).
//
// Every read is limited to what is left of the chunk being read, and a sub-chunk's length is
// cut to what is left of its parent, so no read ever leaves its chunk, field or buffer.
#include "models/reader_3ds.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/load_progress.h"
#include "models/chunks_3ds.h"
#include "models/file_report.h"
#include "models/model_3ds.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

namespace {

constexpr std::uint32_t chunkHeaderBytes = 6;
constexpr std::uint16_t newestVersion = 3;
constexpr std::uint32_t vertexBytes = 12;   // x, y, z floats
constexpr std::uint32_t faceBytes = 8;      // a, b, c, face flags
constexpr std::uint32_t texCoordBytes = 8;  // u, v floats
constexpr std::uint32_t colourBytes = 3;    // red, green, blue
constexpr int nameCharacters = name3dsSize - 1;
// Chunk headers between two load-progress reports.
constexpr std::uint32_t chunksPerProgressReport = 4096;
// Real files nest about six levels deep; a file nesting deeper is skipped from there on, so
// that a long chain of tiny chunks cannot exhaust the stack.
constexpr int maxNesting = 32;

std::uint16_t u16At(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t u32At(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float floatAt(const std::uint8_t* bytes) {
    return std::bit_cast<float>(u32At(bytes));
}

std::uint32_t remaining(const ChunkInfo& chunk) {
    return chunk.bytesRead < chunk.length ? chunk.length - chunk.bytesRead : 0;
}

// A length shorter than the header just read counts as the header alone; one longer than
// what is left of the parent is cut to it.
void fitIntoParent(ChunkInfo& chunk, std::uint32_t parentRemaining) {
    chunk.length = std::clamp(chunk.length, chunkHeaderBytes, parentRemaining);
}

std::string hex16(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

}  // namespace

std::size_t MemorySource3ds::read(std::uint8_t* into, std::size_t size) {
    std::size_t count = std::min(size, end - at);
    if (count == 0) return 0;  // an empty source may have no bytes at all to point at
    std::memcpy(into, data + at, count);
    at += count;
    return count;
}

void Reader3ds::importFile(Model3ds& model, const char* path) {
    FileBytes file = readBoundedFile(path, maxModelFileBytes);
    // A file that is there but refused (a folder, a FIFO, one too large) is no 3DS file.
    if (file.failure == FileFailure::notOpened) {
        showFileMessage("Unable to find the file: %s!", path, file.reason);
        return;
    }
    if (!file.read()) {
        showFileMessage("Unable to load PRIMARY chunk from file: %s!", path,
                        "cannot be read: " + file.reason);
        return;
    }
    MemorySource3ds source(file.bytes.data(), file.bytes.size());
    importFrom(model, source, path);
}

// A file that ends inside a chunk ends the reading at once; what was read in full up to
// there (objects, materials, whole list entries) is kept. No box is shown for it, only a note
// on standard error with the byte where the file ended.
void Reader3ds::importFrom(Model3ds& model, ByteSource3ds& source, const char* path) {
    file = &source;
    shownPath = path;
    ended = false;
    position = 0;
    nesting = 0;
    chunksRead = 0;
    materialIndexByName.clear();
    indexedMaterials = 0;
    ChunkInfo primary;
    current = &primary;
    readChunkHeader(primary);
    if (primary.id != primaryId) {
        reportNotPrimary(primary.bytesRead, primary.id);
    } else {
        primary.length = std::max(primary.length, chunkHeaderBytes);
        readMainChunks(model, primary);
        if (ended) reportEnd();
    }
    current = nullptr;
    file = nullptr;
    shownPath = nullptr;
}

void Reader3ds::reportNotPrimary(std::uint32_t got, std::uint16_t id) {
    std::string reason;
    if (got < chunkHeaderBytes)
        reason =
            "not a 3DS file: only " + std::to_string(got) + " of the 6 bytes of a chunk header";
    else
        reason = "not a 3DS file: the first chunk is " + hex16(id) + ", not " + hex16(primaryId);
    showFileMessage("Unable to load PRIMARY chunk from file: %s!", shownPath, reason);
}

void Reader3ds::reportEnd() {
    reportFileNote(shownPath, "truncated at byte " + std::to_string(position) +
                                  "; the model keeps what was read in full");
}

// One level: reads sub-chunk headers while the parent has bytes left and hands each chunk
// to `handle`. Every pass consumes at least a header, so the loop ends on any input.
template <typename Handler>
void Reader3ds::readSubChunks(ChunkInfo& parent, Handler handle) {
    ChunkInfo* previous = current;
    ChunkInfo chunk;
    current = &chunk;
    ++nesting;
    while (parent.bytesRead < parent.length && !ended) {
        // Too few bytes left for a header, or nested too deep: the rest is read through.
        if (remaining(parent) < chunkHeaderBytes || nesting > maxNesting) {
            skipRest(parent);
            break;
        }
        readChunkHeader(chunk);
        if (!ended) {
            fitIntoParent(chunk, remaining(parent));
            handle(chunk);
        }
        parent.bytesRead += chunk.bytesRead;
    }
    --nesting;
    current = previous;
}

// The first sub-chunk that a handler reads itself, into innerChunk. A parent with no room
// for its header holds no sub-chunk: those few bytes are read through.
template <typename ReadPayload>
void Reader3ds::readInnerChunk(ChunkInfo& parent, ReadPayload readPayload) {
    if (remaining(parent) < chunkHeaderBytes) {
        skipRest(parent);
        return;
    }
    readChunkHeader(innerChunk);
    if (!ended) {
        fitIntoParent(innerChunk, remaining(parent));
        readPayload();
    }
    parent.bytesRead += innerChunk.bytesRead;
}

void Reader3ds::readMainChunks(Model3ds& model, ChunkInfo& parent) {
    readSubChunks(parent, [&](ChunkInfo& chunk) { readMainChunk(model, chunk); });
}

void Reader3ds::readMainChunk(Model3ds& model, ChunkInfo& chunk) {
    switch (chunk.id) {
        case versionId:
            readVersion(chunk);
            break;
        case meshDataId:
            readMeshData(model, chunk);
            break;
        case namedObjectId:
            readNamedObject(model, chunk);
            break;
        case materialId:
            readMaterial(model, chunk);
            break;
        default:
            skipRest(chunk);
    }
}

void Reader3ds::readObjectChunks(Model3ds& model, MeshObject& object, ChunkInfo& parent) {
    readSubChunks(parent, [&](ChunkInfo& chunk) {
        switch (chunk.id) {
            case triangleMeshId:
                readObjectChunks(model, object, chunk);
                break;
            case vertexListId:
                readVertexList(object, chunk);
                break;
            case faceListId:
                readFaceList(object, chunk);
                break;
            case faceMaterialId:
                readFaceMaterial(model, object, chunk);
                break;
            case mappingListId:
                readMappingList(object, chunk);
                break;
            default:
                skipRest(chunk);
        }
    });
}

// Always fills the last material appended: a material entry is the only way in here.
void Reader3ds::readMaterialChunks(Model3ds& model, ChunkInfo& parent) {
    readSubChunks(parent, [&](ChunkInfo& chunk) {
        MaterialInfo& material = model.materials.back();
        switch (chunk.id) {
            case materialNameId:
                readPayloadString(material.name, chunk);
                break;
            case diffuseColourId:
                readDiffuseColour(material, chunk, model.ownColours);
                break;
            case textureMapId:
                readMaterialChunks(model, chunk);
                break;
            case mapFileId:
                readPayloadString(material.textureFile, chunk);
                break;
            case mapTilingId:
                readMapTiling(material.map, chunk);
                break;
            case mapUScaleId:
            case mapVScaleId:
            case mapUOffsetId:
            case mapVOffsetId:
                readMapPlacement(material.map, chunk);
                break;
            default:
                skipRest(chunk);
        }
    });
}

// The payload is a 32-bit number; its low 16 bits are the version compared.
void Reader3ds::readVersion(ChunkInfo& chunk) {
    std::uint8_t version[4] = {};
    readBytes(chunk, version, sizeof version);
    skipRest(chunk);
    if (u16At(version) > newestVersion)
        showMessage("This 3DS file is over version 3 so it may load incorrectly", "Warning",
                    MessageIcon::none, MessageOwner::none,
                    fileDetail(shownPath, "version " + std::to_string(u16At(version))));
}

// The first sub-chunk, the mesh version, is dropped unexamined. Some writers (assimp's
// exporter, which many converters use) leave it out, and their first sub-chunk is then the
// first material or object: it is read as the chunks after it are, instead of being lost. It
// is read from a copy of its record, since reading it may use innerChunk for a chunk of its own.
void Reader3ds::readMeshData(Model3ds& model, ChunkInfo& chunk) {
    readInnerChunk(chunk, [&] {
        if (innerChunk.id == meshVersionId) {
            skipRest(innerChunk);
            return;
        }
        ChunkInfo first = innerChunk;
        readMainChunk(model, first);
        innerChunk = first;
    });
    readMainChunks(model, chunk);
}

void Reader3ds::readNamedObject(Model3ds& model, ChunkInfo& chunk) {
    ++model.objectCount;
    MeshObject& object = model.objects.emplace_back();
    readNulString(object.name, chunk);
    readObjectChunks(model, object, chunk);
}

void Reader3ds::readMaterial(Model3ds& model, ChunkInfo& chunk) {
    ++model.materialCount;
    model.materials.emplace_back();
    readMaterialChunks(model, chunk);
}

// A list holds the entries its chunk has in full, at most its count; bytes beyond the count
// are read through.
void Reader3ds::readVertexList(MeshObject& object, ChunkInfo& chunk) {
    std::uint16_t count = readCount(chunk);
    std::vector<std::uint8_t> bytes = readEntries(chunk, count, vertexBytes);
    object.vertices.clear();
    for (std::size_t at = 0; at < bytes.size(); at += vertexBytes)
        object.vertices.push_back(
            {floatAt(&bytes[at]), floatAt(&bytes[at + 4]), floatAt(&bytes[at + 8])});
    object.vertexCount = static_cast<std::int32_t>(object.vertices.size());
    skipRest(chunk);
}

void Reader3ds::readMappingList(MeshObject& object, ChunkInfo& chunk) {
    std::uint16_t count = readCount(chunk);
    std::vector<std::uint8_t> bytes = readEntries(chunk, count, texCoordBytes);
    object.texCoords.clear();
    for (std::size_t at = 0; at < bytes.size(); at += texCoordBytes)
        object.texCoords.push_back({floatAt(&bytes[at]), floatAt(&bytes[at + 4])});
    object.texCoordCount = static_cast<std::int32_t>(object.texCoords.size());
    skipRest(chunk);
}

// Reads the faces and nothing more: the sub-chunks stored after them are left to the
// enclosing level. The face flags are dropped.
void Reader3ds::readFaceList(MeshObject& object, ChunkInfo& chunk) {
    std::uint16_t count = readCount(chunk);
    std::vector<std::uint8_t> bytes = readEntries(chunk, count, faceBytes);
    object.faces.clear();
    for (std::size_t at = 0; at < bytes.size(); at += faceBytes)
        object.faces.push_back({{u16At(&bytes[at]), u16At(&bytes[at + 2]), u16At(&bytes[at + 4])}});
    object.faceCount = static_cast<std::int32_t>(object.faces.size());
}

// The whole object takes the material of its last group: the first material of that name,
// -1 when there is none; with no materials at all the index stays as it was. Textured, once
// set, stays set.
void Reader3ds::readFaceMaterial(Model3ds& model, MeshObject& object, ChunkInfo& chunk) {
    char name[name3dsSize];
    readNulString(name, chunk);
    if (!model.materials.empty()) {
        object.materialIndex = materialNamed(model, name);
        object.hasMaterial = object.materialIndex >= 0;
        if (object.materialIndex >= 0 && model.materials[object.materialIndex].textureFile[0])
            object.textured = 1;
    }
    skipRest(chunk);
}

// Materials are complete by the time an object names one (a material entry holds no
// objects), so those appended since the last call are added to the map once and for all.
std::int32_t Reader3ds::materialNamed(const Model3ds& model, const char* name) {
    for (; indexedMaterials < model.materials.size(); ++indexedMaterials)
        materialIndexByName.try_emplace(model.materials[indexedMaterials].name,
                                        static_cast<std::int32_t>(indexedMaterials));
    auto found = materialIndexByName.find(name);
    return found == materialIndexByName.end() ? -1 : found->second;
}

// The colour is the first three bytes of the first sub-chunk, whatever its id; a longer
// payload (a float colour) is read through. Later sub-chunks (a gamma-corrected colour) are
// left to the enclosing level, which skips them. A user's model, which shows the colour, has a
// float colour (three floats from 0 to 1) read as the colour it is.
void Reader3ds::readDiffuseColour(MaterialInfo& material, ChunkInfo& chunk, bool floatColours) {
    constexpr std::uint16_t colourFloatId = 0x0010;
    readInnerChunk(chunk, [&] {
        if (floatColours && innerChunk.id == colourFloatId) {
            std::uint8_t bytes[vertexBytes] = {};
            if (readBytes(innerChunk, bytes, vertexBytes) == vertexBytes) {
                for (std::uint32_t i = 0; i < colourBytes; ++i) {
                    float value = floatAt(&bytes[4 * i]);
                    material.colour[i] = !(value > 0.0f) ? 0
                                         : value >= 1.0f
                                             ? 255
                                             : static_cast<std::uint8_t>(std::lround(value * 255));
                }
                material.hasColour = true;
            }
        } else {
            readBytes(innerChunk, material.colour.data(), colourBytes);
            material.hasColour = true;
        }
        skipRest(innerChunk);
    });
}

// The flags are a u16 whose bits apply to both axes.
void Reader3ds::readMapTiling(MapParameters& map, ChunkInfo& chunk) {
    std::uint8_t flags[2] = {};
    if (readBytes(chunk, flags, sizeof flags) == sizeof flags) map.tiling = u16At(flags);
    skipRest(chunk);
}

// One float of the map's placement. A scale of 0 (which writers leave for "none") or a value
// that is not finite keeps the default, so that no coordinate becomes infinite or NaN.
void Reader3ds::readMapPlacement(MapParameters& map, ChunkInfo& chunk) {
    std::uint8_t bytes[4] = {};
    bool whole = readBytes(chunk, bytes, sizeof bytes) == sizeof bytes;
    skipRest(chunk);
    float value = floatAt(bytes);
    if (!whole || !std::isfinite(value)) return;
    switch (chunk.id) {
        case mapUScaleId:
            if (value != 0) map.scale.u = value;
            break;
        case mapVScaleId:
            if (value != 0) map.scale.v = value;
            break;
        case mapUOffsetId:
            map.offset.u = value;
            break;
        default:
            map.offset.v = value;
    }
}

void Reader3ds::readChunkHeader(ChunkInfo& chunk) {
    if (++chunksRead % chunksPerProgressReport == 0) reportLoadProgress();
    std::uint8_t header[chunkHeaderBytes] = {};
    std::size_t got = ended ? 0 : file->read(header, chunkHeaderBytes);
    position += got;
    if (got < chunkHeaderBytes) ended = true;
    chunk.id = u16At(header);
    chunk.length = u32At(header + 2);
    chunk.bytesRead = static_cast<std::uint32_t>(got);
}

// Reads up to and including a zero byte, never past the chunk. Characters beyond the first
// 254 are read but not stored, so an over-long name is cut and the reading goes on after it.
void Reader3ds::readNulString(char* buffer, ChunkInfo& chunk) {
    int stored = 0;
    std::uint8_t byte = 1;
    while (byte != 0 && readBytes(chunk, &byte, 1) == 1) {
        if (byte != 0 && stored < nameCharacters) buffer[stored++] = static_cast<char>(byte);
    }
    buffer[stored] = '\0';
}

// A name that fills its whole chunk: the first 254 bytes are kept (the text ends at their
// first zero, or after them), the rest is read through.
void Reader3ds::readPayloadString(char* buffer, ChunkInfo& chunk) {
    std::uint32_t got = readBytes(chunk, buffer, nameCharacters);
    buffer[got] = '\0';
    skipRest(chunk);
}

std::uint16_t Reader3ds::readCount(ChunkInfo& chunk) {
    std::uint8_t count[2] = {};
    readBytes(chunk, count, sizeof count);
    return u16At(count);
}

// The bytes of at most `count` entries, only whole ones: a count larger than the chunk holds
// is cut to the entries that are there.
std::vector<std::uint8_t> Reader3ds::readEntries(ChunkInfo& chunk, std::uint32_t count,
                                                 std::uint32_t entryBytes) {
    std::uint32_t fitting = std::min(count, remaining(chunk) / entryBytes);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fitting) * entryBytes);
    std::uint32_t got = readBytes(chunk, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    bytes.resize(got - got % entryBytes);
    return bytes;
}

// Every read of a chunk's contents goes through here: at most what is left of the chunk,
// counted in its bytesRead.
std::uint32_t Reader3ds::readBytes(ChunkInfo& chunk, void* into, std::uint32_t size) {
    std::uint32_t wanted = std::min(size, remaining(chunk));
    if (ended || wanted == 0) return 0;
    std::size_t got = file->read(static_cast<std::uint8_t*>(into), wanted);
    position += got;
    if (got < wanted) ended = true;
    chunk.bytesRead += static_cast<std::uint32_t>(got);
    return static_cast<std::uint32_t>(got);
}

// Skipped payloads are read through in pieces, so a payload of any length is skipped.
void Reader3ds::skipRest(ChunkInfo& chunk) {
    std::uint8_t scratch[4096];
    while (remaining(chunk) > 0 && !ended) readBytes(chunk, scratch, sizeof scratch);
}
