// A solid read from the 3DFACE entities and polyface meshes of a DXF text file, sorted into at most
// 150 layers whose names name their texture files, and its drawing in the three drawing modes.
// A model the user brings keeps its LINE, POINT and polyline entities as well, drawn as lines.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/vector.h"
#include "models/closed_mesh.h"
#include "models/own_colours.h"

class ModelTextureSearch;

// AutoCAD's colour numbers (group code 62): 1 to 255 index its palette, 256 is "by layer"
// (what a face without a code 62 has), 0 "by block".
inline constexpr int dxfColourByBlock = 0;
inline constexpr int dxfColourByLayer = 256;

struct DxfFace {
    std::array<Vector3, 4> corners;  // in file order: codes 10/20/30, 11/21/31, 12/.., 13/..
    // The unit normal from the first three corners, or (0, 0, 0). A user's model: the normal of
    // the face's best-fit plane, so that a concave face or one whose first corners lie on one
    // line is lit from the side it faces.
    Vector3 normal;
    int colourNumber = dxfColourByLayer;  // the entity's code 62
    ByteColour colour =
        neutralGrey;  // a user's model: the colour it is shown in, found after reading
    // A user's model: bit k hides edge k + 1 (from corner k + 1 to the next) in wireframe, as a
    // 3DFACE's code 70 and a polyface face record's negative corner numbers say.
    std::uint8_t hiddenEdges = 0;
};

// A user's model: a LINE, one segment of a polyline, or a POINT (both ends the same).
struct DxfLine {
    std::array<Vector3, 2> ends;
    int colourNumber = dxfColourByLayer;  // the entity's code 62
    ByteColour colour = neutralGrey;      // the colour it is shown in, found after reading
};

// The RGB colour AutoCAD shows for a colour number of its palette (1 to 255); colour 7 and
// any number outside the palette give the neutral grey.
ByteColour dxfPaletteColour(int number);

inline constexpr int dxfLayerNameSize = 32;  // bytes, with the terminating zero

struct DxfLayer {
    std::vector<DxfFace> faces;
    std::uint32_t faceCount = 0;  // always faces.size(); 0, with no lines, marks a free slot
    std::vector<DxfLine> lines;   // a user's model only
    // While reading: the name as read. After reading: with every "_" turned into ".", which
    // makes it the texture's file name.
    char name[dxfLayerNameSize] = {};
    GLuint texture = 0;
    std::array<float, 4> colour = {};  // red, green, blue, alpha; never set by the reader
    // While reading: the slot holds a named layer. After reading: the layer has a texture.
    std::uint8_t flag = 0;
    // The faces as drawing arrays, made once after reading: four corners a face in the order
    // the face's strip sends them (2, 1, 3, 4), each with the face's normal and its texture
    // corner, and six indices a face for the strip's two triangles. A user's model: three
    // corners for each triangle its faces are cut into, numbered in order.
    std::vector<Vector3> drawPositions;
    std::vector<Vector3> drawNormals;
    std::vector<Vector2> drawTexCoords;
    std::vector<GLuint> drawIndices;
    std::vector<ByteColour> drawColours;  // a user's model: each corner's face colour
    // A user's model: each corner's edge flag, set where the edge from it to the triangle's
    // next corner is a shown edge of the face rather than a cut across it.
    std::vector<GLboolean> drawEdgeFlags;
    // A user's model: the lines as drawing arrays, two ends a segment, then one point a dot.
    std::vector<Vector3> linePositions;
    std::vector<ByteColour> lineColours;
    std::size_t segmentEnds = 0;  // how many of linePositions are segments' ends
};

inline constexpr int dxfLayerSlots = 150;

class DxfModel {
  public:
    // Reads the file at `path`; failures show their message and set loadFailed. Layer
    // textures are made here, so the GL context must be current.
    explicit DxfModel(const char* path);
    // A model the user brings: the colours of its entities and of its layer table are read,
    // its name_ext layers' textures are looked for by `userTextures`, and it is drawn in its
    // own colours with the projected image on every layer.
    // The user's model comes as the bytes of its file, read once by the caller; `path` is the
    // name the messages show and where its textures are looked for first.
    DxfModel(const std::vector<std::uint8_t>& bytes, const char* path,
             ModelTextureSearch& userTextures);
    ~DxfModel();
    DxfModel(const DxfModel&) = delete;
    DxfModel& operator=(const DxfModel&) = delete;

    void draw(int mode) const;
    // Fills every layer's drawing arrays from its faces; reading calls it once at its end.
    void buildDrawingArrays();

    std::array<DxfLayer, dxfLayerSlots> layers;
    bool ownColours = false;
    // Whether the faces close up into a solid's surface, decided once read.
    SurfaceShape surface;

  private:
    // The vertices and face records of one polyface mesh, as read.
    struct Polyface {
        std::vector<Vector3> vertices;
        std::vector<std::array<long, 4>> faces;  // codes 71 to 74; 0 where a code is missing
        std::vector<int> faceColours;            // each face record's code 62
        int colourNumber = dxfColourByLayer;     // the POLYLINE's code 62
    };

    void read(const std::vector<std::uint8_t>& bytes);
    void reportUnopened(const std::string& reason);
    void readLayerEntry();
    void findColours();
    bool readColourNumber(int& number);
    // A user's model: BLOCKS, drawn only where an INSERT places them.
    struct Insert {
        std::string block;
        std::string layer;  // the INSERT's own, which a block's faces on layer 0 take
        int colourNumber = dxfColourByLayer;
        Vector3 position{};
        Vector3 scale{1.0f, 1.0f, 1.0f};
        float rotation = 0.0f;  // degrees about z
    };
    struct Block {
        Vector3 base{};
        std::vector<std::pair<std::optional<std::string>, DxfFace>> faces;  // by layer name
        std::vector<std::pair<std::optional<std::string>, DxfLine>> lines;  // by layer name
        std::vector<Insert> inserts;
    };
    struct Placement;
    void readBlock();
    void readInsert();
    void placeBlock(const Insert& insert, const Placement& outer, int depth);
    DxfLayer* placedLayer(const std::optional<std::string>& name, const Insert& insert);
    bool readGroupCode();
    bool readLine();
    bool readNumber(float& value);
    bool readPlainValueLine(double& value);
    int readLimited(char* text, int limit);
    void noteBytesTaken();
    void skipRestOfLine();
    bool skipComment();
    bool prematureEnd();
    bool lineIs(const char* word) const;

    void scanEntities();
    bool atEntityWord() const;
    bool readUntilEntityWord();
    void readFace();
    void readPolyline();
    bool readVertex(Polyface& mesh, bool path);
    bool polyfaceFace(const Polyface& mesh, std::size_t record, DxfFace& face);
    Vector3 normalOf(const std::array<Vector3, 4>& corners) const;
    bool skipValue(int code);
    void storeFace(DxfLayer& layer, const DxfFace& face);
    // A user's model: LINE, POINT, LWPOLYLINE and the polylines that are no mesh.
    void readLineOrPoint();
    void readLightweightPolyline();
    void readPolylinePath(const std::optional<std::string>& layerName, long flags, float elevation,
                          int colourNumber);
    void keepPath(const std::optional<std::string>& layerName, const std::vector<Vector3>& points,
                  bool closed, int colourNumber);
    void keepLine(const std::optional<std::string>& layerName, const DxfLine& line);
    void storeLine(DxfLayer& layer, const DxfLine& line);
    void reportProgress();
    void stopForMemory();
    DxfLayer* namedLayerSlot(const char* text);
    DxfLayer* unnamedLayerSlot();
    void noRoomForLayers();
    void finish();
    void closeFile();

    ModelTextureSearch* userTextures = nullptr;  // only while a user's model is read
    std::map<std::string, int> layerColours;     // a user's model: its layer table's colours
    std::map<std::string, Block> blocks;         // a user's model: its blocks by name
    Block* openBlock = nullptr;                  // the block whose entities are being read
    std::vector<Insert> inserts;                 // a user's model: the ENTITIES' inserts
    std::uint32_t placementsMade = 0;     // inserts followed, whether their block is there or not
    bool placementsCut = false;           // a bound on inserting blocks was reached
    std::string fullPath;                 // for the lines on standard error
    std::vector<std::uint8_t> fileBytes;  // a shipped file, only while it is read
    // The bytes still to read, in the caller's buffer (or fileBytes); both null once the
    // reading is over.
    const char* next = nullptr;
    const char* end = nullptr;
    char line[100] = {};          // the current line as readLine left it
    int groupCode = 0;            // the value of the file's first line
    bool lineEnded = false;       // the last read took its line's line feed
    std::uint32_t linesRead = 0;  // line feeds taken so far
    std::uint32_t facesStored = 0;
    std::uint32_t linesStored = 0;
    const char* progressMark = nullptr;  // where the last progress report was made
};
