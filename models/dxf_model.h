// A solid read from the 3DFACE entities of a DXF text file, sorted into at most 150 layers whose
// names name their texture files, and its drawing in the three drawing modes.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdio>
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
    bool readGroupCode();
    bool readLine();
    bool readNumber(float& value);
    int readLimited(char* text, int limit);
    bool prematureEnd();
    bool lineIs(const char* word) const;
    bool readLinesUntil(const char* first, const char* second);

    void scanEntities();
    void readFace();
    DxfLayer* namedLayerSlot();
    DxfLayer* unnamedLayerSlot();
    void noRoomForLayers();
    bool readCorners(DxfFace& face);
    void finish();
    void closeFile();

    std::FILE* file = nullptr;
    char line[100] = {};  // the current line as readLine left it
    int groupCode = 0;    // the value of the file's first line
};
