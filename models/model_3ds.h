// The 3DS model: the objects and materials of one 3DS file, a unit normal at every vertex,
// one GL texture per material that names a texture file, and drawing in the three modes.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/vector.h"
#include "models/closed_mesh.h"
#include "models/reader_3ds.h"

class ModelTextureSearch;

// Every name field holds at most 254 characters and its terminating zero.
inline constexpr int name3dsSize = 255;

// One triangle: vertex numbers a, b, c into the object's vertices, normals and texCoords.
struct MeshFace {
    std::array<std::int32_t, 3> indices = {0, 0, 0};
};

struct MeshObject {
    std::int32_t vertexCount = 0;    // entries in vertices and in normals
    std::int32_t faceCount = 0;      // entries in faces
    std::int32_t texCoordCount = 0;  // entries in texCoords
    // Index into the model's materials; -1 when the material name matched none, 0 when the
    // object names no material.
    std::int32_t materialIndex = 0;
    std::uint8_t textured = 0;  // 1: the object's material has a texture file name
    bool hasMaterial = false;   // the object names a material the file holds
    char name[name3dsSize] = {};
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> texCoords;  // one per vertex, or none
    std::vector<MeshFace> faces;
};

// How the texture map lies on the faces: its tiling flags (mapMirror, mapNoTile of
// chunks_3ds.h) and the scale and offset of its coordinates, as the map's own chunks give them.
struct MapParameters {
    std::uint16_t tiling = 0;
    Vector2 scale = {1, 1};
    Vector2 offset = {0, 0};
};

struct MaterialInfo {
    char name[name3dsSize] = {};
    char textureFile[name3dsSize] = {};              // empty when the material has no texture map
    std::array<std::uint8_t, 3> colour = {0, 0, 0};  // diffuse red, green, blue
    bool hasColour = false;                          // the file gives the diffuse colour
    MapParameters map;                               // honoured in a user's model only
};

class Model3ds {
  public:
    static constexpr int maxTextures = 100;

    // Reads the file, computes the normals, loads the material textures and enables light 0,
    // lighting and colour material. The GL context must be current. Always yields a model: a
    // file that cannot be read leaves it empty; a texture that fails to load sets loadFailed.
    explicit Model3ds(const char* path);
    // The same from bytes in memory; `path` is the name the messages show.
    Model3ds(ByteSource3ds& source, const char* path);
    // A model the user brings, from the bytes of its file: drawn in its own colours, its
    // textures looked for by `userTextures`, and a texture that does not load never sets
    // loadFailed.
    Model3ds(ByteSource3ds& source, const char* path, ModelTextureSearch& userTextures);
    ~Model3ds();
    Model3ds(const Model3ds&) = delete;
    Model3ds& operator=(const Model3ds&) = delete;

    void computeVertexNormals();
    void draw(int mode) const;

    // Drawn as a user's model: every object in its own colour and under the projected image.
    bool ownColours = false;

    // Texture of material i in entry i; 0 when it has none or it did not load. Materials that
    // name one file share its texture. A shipped model does not delete them: they live until
    // the GL context ends. A user's model deletes each distinct one when it is destroyed.
    std::array<GLuint, maxTextures> textures = {};
    Reader3ds reader;  // used only while the model is constructed
    std::int32_t objectCount = 0;
    std::int32_t materialCount = 0;
    std::vector<MaterialInfo> materials;  // in file order
    std::vector<MeshObject> objects;      // in file order
    // Whether the triangles close up into a solid's surface, decided once read.
    SurfaceShape surface;

  private:
    void finishConstruction(ModelTextureSearch* userTextures = nullptr);
    void dropFacesOutsideVertices();
    void fillMissingTexCoords();
    void placeMaps();
    void loadMaterialTextures(ModelTextureSearch* userTextures);
    GLuint textureOf(const MeshObject& object) const;
    const MaterialInfo* colourOf(const MeshObject& object) const;
    std::array<std::uint8_t, 3> ownColourOf(const MeshObject& object) const;
};
