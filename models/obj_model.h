// A model read from a Wavefront OBJ file (with its MTL material libraries, read by Debian's
// tinyobjloader): triangles, lines and points grouped by material, a normal and a texture
// coordinate at every corner, and the diffuse colour and texture of each material; drawn in
// the three modes.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/vector.h"
#include "models/closed_mesh.h"
#include "models/own_colours.h"

#include <tiny_obj_loader.h>

class ModelTextureSearch;

// Reads a material library for tinyobjloader and keeps the names of the materials without a
// diffuse colour of their own.
class ObjLibraryReader : public tinyobj::MaterialReader {
  public:
    std::set<std::string> withoutDiffuse;

  protected:
    void load(std::istream& library, std::vector<tinyobj::material_t>* materials,
              std::map<std::string, int>* names, std::string* warning, std::string* error);
};

// What one material draws, ready for glDrawArrays: its triangles (three corners each), then
// its lines (two corners each), then its points. The arrays of corners below hold one entry a
// corner, in that order; the edge flags one a triangle corner.
struct ObjPart {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;    // one per corner, unit length or (0, 0, 0)
    std::vector<Vector2> texCoords;  // one per corner, or none when no corner has one
    bool hasMaterial = false;        // false: faces without a material, drawn white
    bool hasDiffuse = false;         // the material has a Kd line
    std::array<std::uint8_t, 3> colour = {255, 255, 255};  // the material's diffuse colour
    GLuint texture = 0;  // the material's map_Kd texture, 0 when it has none
    // The file's vertex colours (v x y z r g b), one per corner, when every vertex has one;
    // none otherwise. Only a user's model is drawn in them.
    std::vector<ByteColour> colours;
    std::size_t lineCorners = 0;   // how many corners after the triangles' are lines'
    std::size_t pointCorners = 0;  // and how many after those are points
    // One a triangle corner: whether the triangle's edge from it lies on its face's outline,
    // drawn in wireframe, or is a cut through the face; none when every edge is an outline's.
    std::vector<GLboolean> edgeFlags;
    // One a triangle corner, for the filled triangles: its number in the arrays, or the number
    // of an equal corner (in position, normal, texture coordinate and colour) of the two
    // triangles before it, so that a corner the triangles of a face, or neighbouring faces,
    // share is worked out once. None where the model's memory had no room to spare for it: the
    // triangles are then drawn from the arrays as they stand, as in outline.
    std::vector<GLuint> triangleIndices;

    std::size_t triangleCorners() const { return positions.size() - lineCorners - pointCorners; }
};

class ObjModel {
  public:
    // Reads the file and the material libraries it names (looked for beside it), and loads
    // the material textures; the GL context must be current. Always yields a model: a file
    // that cannot be read shows its message and leaves the model empty. loadFailed is never
    // set: a texture that does not load leaves its faces in the material's colour.
    explicit ObjModel(const char* path);
    // A model the user brings, from the text of its file: drawn in its own colours, its
    // material libraries looked for beside `path` and its textures by `userTextures`.
    ObjModel(std::string_view text, const char* path, ModelTextureSearch& userTextures);
    // The same from text in memory: `materialText` serves every material library the OBJ
    // names. `path` is the name the messages show.
    ObjModel(const std::string& objText, const std::string& materialText, const char* path);
    ~ObjModel();  // deletes the material textures; the context must be current
    ObjModel(const ObjModel&) = delete;
    ObjModel& operator=(const ObjModel&) = delete;

    void draw(int mode) const;
    std::size_t triangleCount() const;

    std::vector<ObjPart> parts;  // in the order their materials are first used
    // Drawn as a user's model: every face in its own colour and under the projected image.
    bool ownColours = false;
    // Whether the triangles close up into a solid's surface, decided once read.
    SurfaceShape surface;

  private:
    void read(std::string_view text, ObjLibraryReader& libraries, const char* path);
    void readFile(const char* path);
    void readBeside(std::string_view text, const char* path);

    ModelTextureSearch* userTextures = nullptr;  // only while a user's model is read
};
