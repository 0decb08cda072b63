// The 3DS chunk reader: walks the chunk tree of a 3DS file and fills a model's objects and
// materials, skipping every chunk it does not use. Bytes come through a small source so that
// the same reading serves the file (the program) and memory (the fuzzer and the tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Model3ds;
struct MeshObject;
struct MaterialInfo;
struct MapParameters;

// The reader's view of one chunk. The reader keeps bytesRead <= length at all times: a length
// that does not fit its parent is cut to it before anything of the chunk is read.
struct ChunkInfo {
    std::uint16_t id = 0;
    std::uint32_t length = 0;     // from the header: header, own data and sub-chunks
    std::uint32_t bytesRead = 0;  // consumed so far, header included
};

// Where the bytes come from, front to back, with no seeking.
class ByteSource3ds {
  public:
    virtual ~ByteSource3ds() = default;
    // Copies up to `size` bytes; fewer only when the source has ended.
    virtual std::size_t read(std::uint8_t* into, std::size_t size) = 0;
};

class MemorySource3ds : public ByteSource3ds {
  public:
    MemorySource3ds(const std::uint8_t* bytes, std::size_t size) : data(bytes), end(size) {}
    std::size_t read(std::uint8_t* into, std::size_t size) override;

  private:
    const std::uint8_t* data;
    std::size_t end;
    std::size_t at = 0;
};

class Reader3ds {
  public:
    // Reads the file whole through the bounded read, then its primary chunk into the model.
    // Problems are reported in message boxes; the model keeps whatever was read.
    void importFile(Model3ds& model, const char* path);
    // The same reading from any source; `path` is the name the messages show.
    void importFrom(Model3ds& model, ByteSource3ds& source, const char* path);

    ByteSource3ds* file = nullptr;  // set only while reading
    ChunkInfo* current = nullptr;   // the record of the level being read, on that level's stack
    ChunkInfo innerChunk;           // the one sub-chunk a handler reads itself

  private:
    template <typename Handler>
    void readSubChunks(ChunkInfo& parent, Handler handle);
    template <typename ReadPayload>
    void readInnerChunk(ChunkInfo& parent, ReadPayload readPayload);

    void readMainChunks(Model3ds& model, ChunkInfo& parent);
    void readMainChunk(Model3ds& model, ChunkInfo& chunk);
    void readObjectChunks(Model3ds& model, MeshObject& object, ChunkInfo& parent);
    void readMaterialChunks(Model3ds& model, ChunkInfo& parent);

    void readVersion(ChunkInfo& chunk);
    void readMeshData(Model3ds& model, ChunkInfo& chunk);
    void readNamedObject(Model3ds& model, ChunkInfo& chunk);
    void readMaterial(Model3ds& model, ChunkInfo& chunk);
    void readVertexList(MeshObject& object, ChunkInfo& chunk);
    void readFaceList(MeshObject& object, ChunkInfo& chunk);
    void readMappingList(MeshObject& object, ChunkInfo& chunk);
    void readFaceMaterial(Model3ds& model, MeshObject& object, ChunkInfo& chunk);
    void readDiffuseColour(MaterialInfo& material, ChunkInfo& chunk, bool floatColours);
    void readMapTiling(MapParameters& map, ChunkInfo& chunk);
    void readMapPlacement(MapParameters& map, ChunkInfo& chunk);

    void readChunkHeader(ChunkInfo& chunk);
    void readNulString(char* buffer, ChunkInfo& chunk);
    void readPayloadString(char* buffer, ChunkInfo& chunk);
    std::uint16_t readCount(ChunkInfo& chunk);
    std::vector<std::uint8_t> readEntries(ChunkInfo& chunk, std::uint32_t count,
                                          std::uint32_t entryBytes);
    std::uint32_t readBytes(ChunkInfo& chunk, void* into, std::uint32_t size);
    void skipRest(ChunkInfo& chunk);
    void reportNotPrimary(std::uint32_t got, std::uint16_t id);
    void reportEnd();
    std::int32_t materialNamed(const Model3ds& model, const char* name);

    const char* shownPath = nullptr;  // the name the messages show, while reading
    std::uint64_t position = 0;       // bytes taken from the source so far
    bool ended = false;            // the source gave fewer bytes than asked: nothing more is read
    int nesting = 0;               // levels of sub-chunk reading now open
    std::uint32_t chunksRead = 0;  // headers read so far, for the load-progress report
    // The first material of each name, for the materials read so far: indexedMaterials of
    // them are in the map. Filled as face material groups ask, so each name is hashed once.
    std::unordered_map<std::string, std::int32_t> materialIndexByName;
    std::size_t indexedMaterials = 0;
};
