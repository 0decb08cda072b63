// A solid read from the 3DFACE entities and polyface meshes of a DXF text file, sorted into at most
// 150 layers whose names name their texture files, and its drawing in the three drawing modes.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/vector.h"

struct DxfFace {
    std::array<Vector3, 4> corners;  // in file order: codes 10/20/30, 11/21/31, 12/.., 13/..
    Vector3 normal;                  // unit normal from the first three corners, or (0, 0, 0)
};

inline constexpr int dxfLayerNameSize = 32;  // bytes, with the terminating zero

struct DxfLayer {
    std::vector<DxfFace> faces;
    std::uint32_t faceCount = 0;  // always faces.size(); 0 marks a free slot
    // While reading: the name as read. After reading: with every "_" turned into ".", which
    // makes it the texture's file name.
    char name[dxfLayerNameSize] = {};
    GLuint texture = 0;
    std::array<float, 4> colour = {};  // red, green, blue, alpha; never set by the reader
    // While reading: the slot holds a named layer. After reading: the layer has a texture.
    std::uint8_t flag = 0;
    // The faces as drawing arrays, made once after reading: four corners a face in the order
    // the face's strip sends them (2, 1, 3, 4), each with the face's normal and its texture
    // corner, and six indices a face for the strip's two triangles.
    std::vector<Vector3> drawPositions;
    std::vector<Vector3> drawNormals;
    std::vector<Vector2> drawTexCoords;
    std::vector<GLuint> drawIndices;
};

inline constexpr int dxfLayerSlots = 150;

class DxfModel {
  public:
    // Reads the file at `path`; failures show their message and set loadFailed. Layer
    // textures are made here, so the GL context must be current.
    explicit DxfModel(const char* path);
    ~DxfModel();
    DxfModel(const DxfModel&) = delete;
    DxfModel& operator=(const DxfModel&) = delete;

    void draw(int mode) const;
    // Fills every layer's drawing arrays from its faces; reading calls it once at its end.
    void buildDrawingArrays();

    std::array<DxfLayer, dxfLayerSlots> layers;

  private:
    // The vertices and face records of one polyface mesh, as read.
    struct Polyface {
        std::vector<Vector3> vertices;
        std::vector<std::array<long, 4>> faces;  // codes 71 to 74; 0 where a code is missing
    };

    bool readGroupCode();
    bool readLine();
    bool readNumber(float& value);
    int readLimited(char* text, int limit);
    bool refill();
    int nextByte();
    int peekByte();
    void skipRestOfLine();
    bool skipComment();
    bool prematureEnd();
    bool lineIs(const char* word) const;

    void scanEntities();
    bool atEntityWord() const;
    bool readUntilEntityWord();
    void readFace();
    void readPolyline();
    bool readVertex(Polyface& mesh);
    void storePolyfaceFace(DxfLayer& layer, const Polyface& mesh,
                           const std::array<long, 4>& record);
    bool skipValue(int code);
    void storeFace(DxfLayer& layer, const DxfFace& face);
    DxfLayer* namedLayerSlot(const char* text);
    DxfLayer* unnamedLayerSlot();
    void noRoomForLayers();
    void finish();
    void closeFile();

    std::string fullPath;                          // for the lines on standard error
    std::vector<std::uint8_t> fileBytes;           // the whole file, only while it is read
    std::FILE* file = nullptr;                     // a stream over fileBytes
    static constexpr size_t bufferSize = 1 << 16;  // bytes taken from the file at a time
    std::vector<char> buffer;                      // only while the file is open
    size_t bufferAt = 0;                           // the next byte to read
    size_t bufferEnd = 0;                          // the end of the bytes in the buffer
    char line[100] = {};                           // the current line as readLine left it
    int groupCode = 0;                             // the value of the file's first line
    bool lineEnded = false;                        // the last read took its line's line feed
    std::uint32_t linesRead = 0;                   // line feeds taken so far
    std::uint32_t facesStored = 0;
};
