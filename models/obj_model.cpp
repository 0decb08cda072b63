// Reading an OBJ model: tinyobjloader parses the file and its material libraries and fans
// every polygon into triangles; this turns its indexed lists into one flat triangle list per
// material, with a normal at every corner (the file's own, or computed as for 3DS models) and
// the material's colour and texture.
#include "models/obj_model.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "core/load_progress.h"
#include "gfx/texture_loader.h"
#include "models/file_report.h"
#include "models/vertex_normals.h"
#include "platform/bounded_file.h"

namespace {

constexpr std::size_t trianglesPerProgressReport = 4096;

// tinyobjloader's warnings and errors come as lines ending in a line feed.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ';';
    return text;
}

// An index counts only when it names an entry of a list of `width` numbers an entry.
bool names(int index, const std::vector<tinyobj::real_t>& values, std::size_t width) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size() / width;
}

Vector3 vectorAt(const std::vector<tinyobj::real_t>& values, int index) {
    std::size_t at = 3 * static_cast<std::size_t>(index);
    return {values[at], values[at + 1], values[at + 2]};
}

std::vector<Vector3> positionsOf(const tinyobj::attrib_t& attrib) {
    std::vector<Vector3> positions(attrib.vertices.size() / 3);
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = vectorAt(attrib.vertices, static_cast<int>(i));
    return positions;
}

using Corners = std::array<tinyobj::index_t, 3>;

struct Triangle {
    Corners corners;
    int material;
};

// The corners of every face, in threes: tinyobjloader has triangulated each polygon already,
// and a face it left with more corners is fanned here the same way (first corner, then each
// pair of neighbours). Faces with fewer than three corners, or naming a position the file does
// not have, are dropped.
std::vector<Triangle> trianglesOf(const std::vector<tinyobj::shape_t>& shapes,
                                  std::size_t positions) {
    std::vector<Triangle> triangles;
    auto known = [&](const tinyobj::index_t& corner) {
        return corner.vertex_index >= 0 &&
               static_cast<std::size_t>(corner.vertex_index) < positions;
    };
    for (const tinyobj::shape_t& shape : shapes) {
        const tinyobj::mesh_t& mesh = shape.mesh;
        std::size_t first = 0;
        for (std::size_t face = 0; face < mesh.num_face_vertices.size(); ++face) {
            std::size_t count = mesh.num_face_vertices[face];
            if (first + count > mesh.indices.size()) break;
            int material = face < mesh.material_ids.size() ? mesh.material_ids[face] : -1;
            for (std::size_t k = 1; k + 1 < count; ++k) {
                Corners corners = {mesh.indices[first], mesh.indices[first + k],
                                   mesh.indices[first + k + 1]};
                if (known(corners[0]) && known(corners[1]) && known(corners[2]))
                    triangles.push_back({corners, material});
            }
            first += count;
        }
    }
    return triangles;
}

// The normal at every position from the triangles around it, for corners the file gives no
// normal.
std::vector<Vector3> computedNormals(const std::vector<Vector3>& positions,
                                     const std::vector<Triangle>& triangles) {
    std::vector<MeshFace> faces;
    faces.reserve(triangles.size());
    for (const Triangle& triangle : triangles)
        faces.push_back({{triangle.corners[0].vertex_index, triangle.corners[1].vertex_index,
                          triangle.corners[2].vertex_index}});
    return areaWeightedVertexNormals(positions, faces);
}

std::uint8_t colourByte(tinyobj::real_t value) {
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255));
}

class ObjBuilder {
  public:
    ObjBuilder(const tinyobj::attrib_t& attributes, const std::vector<tinyobj::material_t>& library,
               const std::set<std::string>& withoutKd, std::vector<ObjPart>& into,
               ModelTextureSearch* userTextures)
        : attrib(attributes),
          materials(library),
          withoutDiffuse(withoutKd),
          parts(into),
          search(userTextures) {}

    void build(const std::vector<tinyobj::shape_t>& shapes) {
        std::vector<Vector3> positions = positionsOf(attrib);
        std::vector<Triangle> triangles = trianglesOf(shapes, positions.size());
        std::vector<Vector3> computed = computedNormals(positions, triangles);
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            if (i % trianglesPerProgressReport == 0) reportLoadProgress();
            addTriangle(triangles[i], positions, computed);
        }
        loadTextures();
    }

  private:
    // A triangle takes the file's normals only when all three corners have one, so that its
    // shading never mixes given and computed normals. The file's normals are made unit
    // length, as the fixed-function lighting expects them.
    void addTriangle(const Triangle& triangle, const std::vector<Vector3>& positions,
                     const std::vector<Vector3>& computed) {
        ObjPart& part = partFor(triangle.material);
        bool fileNormals = true;
        bool anyTexCoord = false;
        for (const tinyobj::index_t& corner : triangle.corners) {
            fileNormals = fileNormals && names(corner.normal_index, attrib.normals, 3);
            anyTexCoord = anyTexCoord || names(corner.texcoord_index, attrib.texcoords, 2);
        }
        // Texture coordinates are kept per part: once any corner has one, every corner of the
        // part gets one, (0, 0) where the file gives none.
        bool keepTexCoords = anyTexCoord || !part.texCoords.empty();
        if (keepTexCoords) part.texCoords.resize(part.positions.size());
        // tinyobjloader keeps the colours only when every vertex has them.
        bool vertexColours = attrib.colors.size() == attrib.vertices.size();
        for (const tinyobj::index_t& corner : triangle.corners) {
            if (vertexColours) part.colours.push_back(colourAt(corner.vertex_index));
            part.positions.push_back(positions[corner.vertex_index]);
            part.normals.push_back(fileNormals
                                       ? unitOrZero(vectorAt(attrib.normals, corner.normal_index))
                                       : computed[corner.vertex_index]);
            if (!keepTexCoords) continue;
            Vector2 uv;
            if (names(corner.texcoord_index, attrib.texcoords, 2)) {
                std::size_t at = 2 * static_cast<std::size_t>(corner.texcoord_index);
                uv = {attrib.texcoords[at], attrib.texcoords[at + 1]};
            }
            part.texCoords.push_back(uv);
        }
    }

    ByteColour colourAt(int vertex) const {
        Vector3 c = vectorAt(attrib.colors, vertex);
        return {colourByte(c.x), colourByte(c.y), colourByte(c.z)};
    }

    // Faces name their material by number; a number outside the library (-1: none) shares one
    // white part.
    ObjPart& partFor(int material) {
        if (material < 0 || static_cast<std::size_t>(material) >= materials.size()) material = -1;
        auto [found, added] = partByMaterial.try_emplace(material, parts.size());
        if (added) {
            ObjPart& part = parts.emplace_back();
            textureNames.emplace_back();
            if (material >= 0) {
                const tinyobj::material_t& m = materials[material];
                part.hasMaterial = true;
                part.hasDiffuse = withoutDiffuse.count(m.name) == 0;
                part.colour = {colourByte(m.diffuse[0]), colourByte(m.diffuse[1]),
                               colourByte(m.diffuse[2])};
                textureNames.back() = m.diffuse_texname;
            }
        }
        return parts[found->second];
    }

    // The map_Kd name goes to the texture loader as the 3DS map names do. A texture that does
    // not load is not a failure of the model (the loader has shown its message): the faces
    // are drawn in the material's colour. A user's model has its own search.
    void loadTextures() {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (textureNames[i].empty()) continue;
            if (search)
                search->load(textureNames[i].c_str(), &parts[i].texture);
            else
                loadModelTexture(textureNames[i].c_str(), &parts[i].texture);
        }
    }

    const tinyobj::attrib_t& attrib;
    const std::vector<tinyobj::material_t>& materials;
    const std::set<std::string>& withoutDiffuse;
    std::vector<ObjPart>& parts;
    std::unordered_map<int, std::size_t> partByMaterial;
    std::vector<std::string> textureNames;  // of each part's material, empty when none
    ModelTextureSearch* search;
};

// Everything tinyobjloader reads from one file.
struct ObjContents {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
};

}  // namespace

// The names of the materials a library gives no Kd line, taken as tinyobjloader takes them
// (the rest of the newmtl line, without the white space at its ends). tinyobjloader makes
// their diffuse colour black; a user's model shows them in the grey instead.
void ObjLibraryReader::load(std::istream& library, std::vector<tinyobj::material_t>* materials,
                            std::map<std::string, int>* names, std::string* warning,
                            std::string* error) {
    std::ostringstream copy;
    copy << library.rdbuf();
    std::string text = copy.str();
    std::string current;
    bool diffuse = true;
    auto finishMaterial = [&] {
        if (!current.empty() && !diffuse) withoutDiffuse.insert(current);
    };
    auto spaceAt = [](const std::string& token, std::size_t at) {
        return token.size() > at && (token[at] == ' ' || token[at] == '\t');
    };
    // Lines end at a line feed or a carriage return, as tinyobjloader ends them.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        std::string token = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
        if (token.starts_with("newmtl") && spaceAt(token, 6)) {
            finishMaterial();
            current = token.substr(7);
            diffuse = false;
        } else if (token.starts_with("Kd") && spaceAt(token, 2)) {
            diffuse = true;
        }
    }
    finishMaterial();
    std::istringstream again(text);
    tinyobj::LoadMtl(names, materials, &again, warning, error);
}

namespace {

// Material libraries are looked for in the OBJ file's folder, by the name the mtllib line
// gives (an absolute name as it stands). A library that is not there is a warning: the faces
// are drawn white.
class LibraryBesideModel : public ObjLibraryReader {
  public:
    explicit LibraryBesideModel(std::string folderWithSlash) : folder(std::move(folderWithSlash)) {}
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning,
                    std::string* error) override {
        std::string path = name.starts_with('/') ? name : folder + name;
        FileBytes file = readBoundedFile(path, maxMaterialLibraryBytes);
        if (!file.read()) {
            *warning += "material library " + path + " cannot be read: " + file.reason + "\n";
            return false;
        }
        std::istringstream library(std::string(file.bytes.begin(), file.bytes.end()));
        load(library, materials, names, warning, error);
        return true;
    }

  private:
    std::string folder;
};

// The same text serves every library the OBJ names (for the fuzzer and the tests).
class LibraryText : public ObjLibraryReader {
  public:
    explicit LibraryText(const std::string& libraryText) : text(libraryText) {}
    bool operator()(const std::string&, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning,
                    std::string* error) override {
        std::istringstream library(text);
        load(library, materials, names, warning, error);
        return true;
    }

  private:
    const std::string& text;
};

// The most corners a face may have. tinyobjloader cuts faces into triangles after it has read
// the whole file, in time that grows with the square of a face's corners, with no progress
// report meanwhile: one face of 100,000 corners (a file of 3 MB) took 18 s, while a face of
// this many takes about 2 ms.
constexpr std::size_t maxFaceCorners = 1024;

bool isStatement(const std::string& text, std::size_t first, std::size_t end, const char* word) {
    std::size_t length = std::strlen(word);
    return text.compare(first, length, word) == 0 &&
           (first + length == end || text[first + length] == ' ' || text[first + length] == '\t');
}

std::size_t wordsIn(const std::string& text, std::size_t from, std::size_t end) {
    std::size_t words = 0;
    for (std::size_t i = from; i < end; ++i)
        words += text[i] != ' ' && text[i] != '\t' &&
                 (i == from || text[i - 1] == ' ' || text[i - 1] == '\t');
    return words;
}

// What of the text tinyobjloader is not given, and why.
struct Blanked {
    std::size_t hugeFaces = 0;
    std::size_t mostCorners = 0;
};

// Vertex weights ("vw" lines) are not used here, and this tinyobjloader turns their joint
// numbers into int without a range check, which is undefined for values beyond int; a face of
// more than maxFaceCorners corners would stall the load. Such lines are blanked (kept as empty
// lines, so that line numbers in its warnings stay right). A line ends where tinyobjloader ends
// one: at a line feed or at a carriage return.
std::string withoutUnusableLines(const std::string& text, Blanked& blanked) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::size_t first = std::min(text.find_first_not_of(" \t", start), end);
        bool weights = isStatement(text, first, end, "vw");
        std::size_t corners =
            isStatement(text, first, end, "f") ? wordsIn(text, first + 1, end) : 0;
        if (corners > maxFaceCorners) {
            ++blanked.hugeFaces;
            blanked.mostCorners = std::max(blanked.mostCorners, corners);
        }
        if (!weights && corners <= maxFaceCorners) kept.append(text, start, end - start);
        if (end < text.size()) kept.push_back(text[end]);
        start = end + 1;
    }
    return kept;
}

// tinyobjloader reads its input from a stream and has no progress hook of its own. This one
// hands the text over a block at a time and reports progress at each block, so that a long
// parse answers a close request or a signal as the other readers do.
class ReportingText : public std::streambuf {
  public:
    explicit ReportingText(const std::string& whole) : text(whole) {}

  protected:
    int_type underflow() override {
        if (at >= text.size()) return traits_type::eof();
        reportLoadProgress();
        constexpr std::size_t blockBytes = 1 << 14;
        char* begin = const_cast<char*>(text.data()) + at;
        std::size_t count = std::min(blockBytes, text.size() - at);
        setg(begin, begin, begin + count);
        at += count;
        return traits_type::to_int_type(*begin);
    }

  private:
    const std::string& text;
    std::size_t at = 0;
};

}  // namespace

ObjModel::ObjModel(const char* path) {
    readFile(path);
}

ObjModel::ObjModel(const std::string& text, const char* path, ModelTextureSearch& search)
    : ownColours(true), userTextures(&search) {
    readBeside(text, path);
    userTextures = nullptr;
}

void ObjModel::readFile(const char* path) {
    FileBytes file = readBoundedFile(path, maxModelFileBytes);
    if (file.failure == FileFailure::notOpened) {
        showFileMessage("Unable to find the file: %s!", path, file.reason);
        return;
    }
    if (!file.read()) {
        showFileMessage("Unable to load the OBJ file: %s!", path, file.reason);
        return;
    }
    std::string text(file.bytes.begin(), file.bytes.end());
    file.bytes = {};
    readBeside(text, path);
}

// The material libraries the text names are looked for beside the file.
void ObjModel::readBeside(const std::string& text, const char* path) {
    std::string name(path);
    std::size_t slash = name.find_last_of('/');
    LibraryBesideModel libraries(slash == std::string::npos ? "" : name.substr(0, slash + 1));
    read(text, libraries, path);
}

ObjModel::ObjModel(const std::string& objText, const std::string& materialText, const char* path) {
    LibraryText libraries(materialText);
    read(objText, libraries, path);
}

// What the reader could not use (a material library that is missing, a material name it does
// not hold) goes to standard error; the model is drawn without it.
void ObjModel::read(const std::string& text, ObjLibraryReader& libraries, const char* path) {
    ObjContents contents;
    Blanked blanked;
    std::string usable = withoutUnusableLines(text, blanked);
    if (blanked.hugeFaces > 0)
        reportFileNote(path, "left out " + std::to_string(blanked.hugeFaces) +
                                 (blanked.hugeFaces == 1 ? " face" : " faces") + " of more than " +
                                 std::to_string(maxFaceCorners) + " corners (the largest has " +
                                 std::to_string(blanked.mostCorners) + ")");
    ReportingText reporting(usable);
    std::istream obj(&reporting);
    bool parsed =
        tinyobj::LoadObj(&contents.attrib, &contents.shapes, &contents.materials, &contents.warning,
                         &contents.error, &obj, &libraries, true /* triangulate */,
                         false /* colours only if all vertices have them */);
    if (!parsed) {
        showFileMessage("Unable to load the OBJ file: %s!", path, oneLine(contents.error));
        return;
    }
    if (!contents.warning.empty()) reportFileNote(path, oneLine(contents.warning));
    ObjBuilder(contents.attrib, contents.materials, libraries.withoutDiffuse, parts, userTextures)
        .build(contents.shapes);
    surface = surfaceShapeOf(drawnTriangles(*this));
    if (parts.empty()) reportFileNote(path, "holds no face; the model is empty");
}

// Parts whose materials name one file share its texture, which is deleted once.
ObjModel::~ObjModel() {
    std::vector<GLuint> textures;
    for (const ObjPart& part : parts) textures.push_back(part.texture);
    deleteTexturesOnce(std::move(textures));
}

bool ObjModel::everyFaceTextured() const {
    return std::all_of(parts.begin(), parts.end(),
                       [](const ObjPart& part) { return part.texture != 0; });
}

std::size_t ObjModel::triangleCount() const {
    std::size_t count = 0;
    for (const ObjPart& part : parts) count += part.positions.size() / 3;
    return count;
}
