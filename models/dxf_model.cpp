// Reading a DXF file into the layer table of a DxfModel, and giving its layer textures back.
//
// The reader knows a narrow subset of DXF: it looks only for the words "SECTION", "3DFACE",
// "POLYLINE" and "EOF", the layer line (code 8) and the corner values (codes 10 to 33) of each
// 3DFACE, the vertices and face records of polyface meshes, and passes over every other line
// and every comment (code 999). A model the user brings has its colours (code 62) and its faces'
// hidden edges (code 70) read as well, and the words "LAYER" (a layer table entry, for its
// colour), "BLOCK", "ENDBLK", "INSERT", "LINE", "POINT" and "LWPOLYLINE"; what it reads is counted
// against its memory budget, and faces whose corners are all one point are not kept.
// Every failure shows its message, with the file's full path and the cause on standard error,
// and sets loadFailed, which is also what the reader checks to know that it must stop.
#include "models/dxf_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/load_failed.h"
#include "core/load_progress.h"
#include "core/plain_decimal.h"
#include "core/vector_math.h"
#include "gfx/texture_loader.h"
#include "models/closed_mesh.h"
#include "models/counted_arrays.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

namespace {

// The longest text each read takes, line feed included; the rest of a longer line is left for
// the next read.
constexpr int groupCodeLimit = 9;  // characters
constexpr int lineLimit = 99;      // characters
constexpr int numberLimit = 29;    // characters

// The group codes the reader acts on.
constexpr int entityCode = 0;  // the type of the next entity follows
constexpr int nameCode = 2;    // a table entry's name
constexpr int layerCode = 8;
constexpr int colourCode = 62;
constexpr int flagsCode = 70;
constexpr int firstCornerNumberCode = 71;  // 71 to 74: a polyface face record's corners
constexpr int commentCode = 999;

// A code line's code, compared as the text it is: the value of a plain decimal number
// (no sign, no leading zero, as in "10"), and -1, which is no code the reader acts on, for any
// other text ("010", "+10", "1 0" before its space is dropped, a tab).
int codeOf(const char* text) {
    constexpr int longestCode = 4;  // digits
    if (text[0] == '0') return text[1] == '\0' ? 0 : -1;
    int code = 0;
    int digits = 0;
    for (; text[digits]; ++digits) {
        if (text[digits] < '0' || text[digits] > '9' || digits == longestCode) return -1;
        code = 10 * code + (text[digits] - '0');
    }
    return digits == 0 ? -1 : code;
}

// For the corner codes 10-13 (x), 20-23 (y) and 30-33 (z): 3 * corner + axis, the corner
// counted from 0; -1 for any other code.
int cornerValue(int code) {
    int axis = code / 10 - 1;
    int corner = code % 10;
    if (code < 10 || axis > 2 || corner > 3) return -1;
    return 3 * corner + axis;
}

// The path as a user would look for the file, for the lines on standard error.
std::string fullPathOf(const char* path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? std::string(path) : full.lexically_normal().string();
}

// The value as float arithmetic rounds it, infinities included for values beyond the float
// range: C++ leaves the conversion of such values undefined, so they are made infinite here.
float toFloat(double value) {
    constexpr double roundsToInfinity = 0x1.ffffffp127;  // 2^128 - 2^103, halfway past the top
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::abs(value) >= roundsToInfinity) return value > 0 ? infinity : -infinity;
    return static_cast<float>(value);
}

// The value strtod gives for `text`, found by the much faster std::from_chars for the plain
// decimal numbers DXF files hold (and faster still for the plainest, core/plain_decimal.h).
// Everything else strtod accepts and from_chars treats otherwise (a leading '+', hexadecimal,
// infinities and NaN, values beyond the range of double, text with no number) goes to strtod
// itself, so the result is the same in every case.
double parseDouble(const char* text) {
    const char* at = text;
    while (*at == ' ' || (*at >= '\t' && *at <= '\r')) ++at;
    const char* digits = at;
    if (*at == '+')
        digits = ++at;
    else if (*at == '-')
        ++digits;
    bool decimal = (*digits >= '0' && *digits <= '9') || *digits == '.';
    bool hexadecimal = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (decimal && !hexadecimal) {
        double value = 0.0;
        const char* end = at + std::strlen(at);
        if (readPlainDecimal(at, end, value)) return value;
        auto result = std::from_chars(at, end, value);
        if (result.ec == std::errc()) return value;
    }
    return std::strtod(text, nullptr);
}

Vector3 unitOrZero(const Vector3& n) {
    float size = length(n);
    if (size == 0.0f) return Vector3{};
    return n / size;
}

Vector3 faceNormal(const std::array<Vector3, 4>& corners) {
    return unitOrZero(cross(corners[1] - corners[0], corners[2] - corners[1]));
}

// The cross product of the diagonals is twice the face's area vector, whatever its shape: it
// gives the plane a bent or concave quadrilateral best lies in, and a triangle's own (when its
// fourth corner repeats its third, or its second its first).
Vector3 planeNormal(const std::array<Vector3, 4>& corners) {
    return unitOrZero(cross(corners[2] - corners[0], corners[3] - corners[1]));
}

bool samePoint(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A face whose four corners are one point draws nothing, in fill or in outline.
bool drawsNothing(const DxfFace& face) {
    const auto& c = face.corners;
    return samePoint(c[0], c[1]) && samePoint(c[1], c[2]) && samePoint(c[2], c[3]);
}

}  // namespace

DxfModel::DxfModel(const char* path) : fullPath(fullPathOf(path)) {
    // The file comes whole through the bounded read (a folder, a FIFO or a file too large is
    // refused there, as a file that cannot be opened).
    FileBytes contents = readBoundedFile(path, maxModelFileBytes);
    if (!contents.read()) {
        reportUnopened(contents.reason);
        return;
    }
    fileBytes = std::move(contents.bytes);
    read(fileBytes);
}

DxfModel::DxfModel(const std::vector<std::uint8_t>& bytes, const char* path,
                   ModelTextureSearch& search)
    : ownColours(true), userTextures(&search), fullPath(fullPathOf(path)) {
    read(bytes);
    userTextures = nullptr;
}

// No box for a file that is not there, only the line on standard error.
void DxfModel::reportUnopened(const std::string& reason) {
    reportFailure(fullPath.c_str(), "cannot open the file: " + reason);
    loadFailed = 1;
}

void DxfModel::read(const std::vector<std::uint8_t>& bytes) {
    // The lines are cut from the bytes in memory; readLimited turns a carriage return before a
    // line feed into the line end, as reading in text mode does on Windows, so files with
    // either kind of line end read alike. The bytes need only outlive the reading.
    next = reinterpret_cast<const char*>(bytes.data());
    end = next + bytes.size();
    progressMark = next;
    if (!readGroupCode() || !readLine()) return;
    // A model loaded after an earlier load failed is not read: the scene gives up anyway.
    if (loadFailed) {
        closeFile();
        return;
    }
    // Exporters open their files with comment pairs; the first pair that is not one must be
    // the start of a section.
    while (groupCode == commentCode) {
        skipRestOfLine();
        if (!readGroupCode() || !readLine()) return;
    }
    if (!lineIs("SECTION") || groupCode != 0) {
        showMessage("Chybny zaciatok suboru", "Chyba", MessageIcon::none, MessageOwner::none,
                    fullPath + ": the file does not begin with the pair 0 / SECTION (line " +
                        std::to_string(linesRead) + ")");
        loadFailed = 1;
        closeFile();
        return;
    }
    scanEntities();
}

// Layers that name one file share its texture, which is deleted once.
DxfModel::~DxfModel() {
    std::vector<GLuint> textures;
    for (const DxfLayer& layer : layers)
        if (layer.flag) textures.push_back(layer.texture);
    deleteTexturesOnce(std::move(textures));
}

// ---- Reading lines ----

// Reads up to `limit` characters into `text` (which has room for limit + 1), stopping after a
// line feed. A carriage return right before a line feed counts as part of the line end and is
// dropped before the limit applies; a carriage return on its own stays. Returns the number of
// characters read: 0 at the end of the file.
int DxfModel::readLimited(char* text, int limit) {
    text[0] = '\0';
    lineEnded = false;
    if (next == end) return 0;
    const std::size_t left = static_cast<std::size_t>(end - next);
    // A line feed is looked for one byte past the limit: a carriage return and line feed that
    // end there take one character of it.
    const std::size_t seen = std::min<std::size_t>(left, static_cast<std::size_t>(limit) + 1);
    const char* feed = static_cast<const char*>(std::memchr(next, '\n', seen));
    std::size_t count = std::min<std::size_t>(left, static_cast<std::size_t>(limit));
    std::size_t taken = count;
    if (feed) {
        const std::size_t at = static_cast<std::size_t>(feed - next);
        const bool carriage = at > 0 && next[at - 1] == '\r';
        if (at < static_cast<std::size_t>(limit) || carriage) {
            count = carriage ? at : at + 1;  // the characters before the line end, and the feed
            taken = at + 1;
        }
    }
    std::memcpy(text, next, count);
    if (taken > count) text[count - 1] = '\n';
    next += taken;
    text[count] = '\0';
    lineEnded = count > 0 && text[count - 1] == '\n';
    linesRead += lineEnded;
    noteBytesTaken();
    return static_cast<int>(count);
}

// Drops what is left of the line the last read took, if that read stopped at its limit.
void DxfModel::skipRestOfLine() {
    if (lineEnded || next == end) {
        lineEnded = true;
        return;
    }
    const char* feed =
        static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
    if (feed) ++linesRead;
    next = feed ? feed + 1 : end;
    lineEnded = true;
    noteBytesTaken();
}

// A comment's text is passed over up to its line end, however long: an exporter's comment
// that is longer than a line read takes must not leave its rest to be taken as the next line.
bool DxfModel::skipComment() {
    if (next == end) return prematureEnd();
    lineEnded = false;
    skipRestOfLine();
    return true;
}

// Whatever the file holds, the shell gets a chance to answer a close request after every few
// megabytes read, a few tenths of a second at the slowest.
void DxfModel::noteBytesTaken() {
    constexpr std::ptrdiff_t bytesPerProgressReport = 4 << 20;
    if (next - progressMark >= bytesPerProgressReport) reportProgress();
}

bool DxfModel::prematureEnd() {
    showMessage("Predcasny koniec suboru.", "Chyba", MessageIcon::none, MessageOwner::none,
                fullPath + ": the file ends after line " + std::to_string(linesRead) +
                    ", inside an entity or before \"EOF\"");
    loadFailed = 1;
    closeFile();
    return false;
}

bool DxfModel::readGroupCode() {
    char text[groupCodeLimit + 1];
    if (readLimited(text, groupCodeLimit) == 0) return prematureEnd();
    // Nine characters cannot hold a number outside the range of int.
    groupCode = static_cast<int>(std::strtol(text, nullptr, 10));
    return true;
}

bool DxfModel::readLine() {
    static_assert(sizeof line == lineLimit + 1);
    if (readLimited(line, lineLimit) == 0) return prematureEnd();
    // Line feeds and spaces go wherever they stand, so right-aligned group codes read as bare
    // numbers and "MY LAYER" as "MYLAYER"; tabs stay.
    char* kept = line;
    for (const char* c = line; *c; ++c)
        if (*c != '\n' && *c != ' ') *kept++ = *c;
    *kept = '\0';
    return true;
}

bool DxfModel::readNumber(float& value) {
    double plain = 0.0;
    if (readPlainValueLine(plain)) {
        value = toFloat(plain);
        return true;
    }
    char text[numberLimit + 1];
    value = 0.0f;
    if (readLimited(text, numberLimit) == 0) return prematureEnd();
    value = toFloat(parseDouble(text));
    return true;
}

// Most value lines hold a plain decimal on a short line: it is read where it stands, with the
// value parseDouble gives it, and the line taken as readLimited takes it. Any other line (too
// long for one read, ending in a carriage return, hexadecimal, with a '+', an exponent or no
// plain number) is left for readLimited and parseDouble.
bool DxfModel::readPlainValueLine(double& value) {
    const std::size_t seen =
        std::min(static_cast<std::size_t>(end - next), static_cast<std::size_t>(numberLimit));
    const char* feed = seen ? static_cast<const char*>(std::memchr(next, '\n', seen)) : nullptr;
    if (!feed || (feed > next && feed[-1] == '\r')) return false;
    const char* at = next;
    while (at < feed && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
    const char* digits = at < feed && *at == '-' ? at + 1 : at;
    if (feed - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return false;
    if (!readPlainDecimal(at, feed, value)) return false;
    next = feed + 1;
    lineEnded = true;
    ++linesRead;
    noteBytesTaken();
    return true;
}

bool DxfModel::lineIs(const char* word) const {
    return std::strcmp(line, word) == 0;
}

void DxfModel::closeFile() {
    next = end = progressMark = nullptr;
    fileBytes = {};
}

// ---- Entities ----

// Passes over everything but the words "3DFACE", "POLYLINE" and "EOF", wherever they stand,
// and comment pairs. The file ending while looking for the next entity is reported, yet the
// layers read so far still get their textures.
void DxfModel::scanEntities() {
    for (;;) {
        if (!atEntityWord() && !readUntilEntityWord()) break;
        if (lineIs("EOF")) break;
        if (lineIs("3DFACE"))
            readFace();
        else if (lineIs("POLYLINE"))
            readPolyline();
        else if (lineIs("LAYER"))
            readLayerEntry();
        else if (lineIs("BLOCK"))
            readBlock();
        else if (lineIs("INSERT"))
            readInsert();
        else if (lineIs("LINE") || lineIs("POINT"))
            readLineOrPoint();
        else if (lineIs("LWPOLYLINE"))
            readLightweightPolyline();
        else if (readLine())  // ENDBLK: the entities that follow belong to no block
            openBlock = nullptr;
        if (loadFailed) return;
    }
    finish();
}

// A user's model also has the entries of its layer table read, for their colours, its blocks and
// inserts, and its lines.
bool DxfModel::atEntityWord() const {
    return lineIs("3DFACE") || lineIs("POLYLINE") || lineIs("EOF") ||
           (ownColours &&
            (lineIs("LAYER") || lineIs("BLOCK") || lineIs("ENDBLK") || lineIs("INSERT") ||
             lineIs("LINE") || lineIs("POINT") || lineIs("LWPOLYLINE")));
}

// Reads at least one line, and more until one holds a word that scanEntities acts on. A "999"
// line is taken as a comment's code, and the comment is passed over whole, so that its text
// is never mistaken for a word.
bool DxfModel::readUntilEntityWord() {
    do {
        if (!readLine()) return false;
        if (codeOf(line) == commentCode && !skipComment()) return false;
    } while (!atEntityWord());
    return true;
}

// On entry `line` holds "3DFACE"; the entity's pairs follow. The layer (8) and the twelve
// corner values (10-13 x, 20-23 y, 30-33 z of corners 1 to 4) are taken by their codes in
// whatever order they come. The face ends when all twelve values are in (`line` then holds the
// code line of the last one, and the rest of the entity is passed over by the scan) or at the
// next entity (code 0, which `line` then holds). A value that is missing is 0, and a face that
// has no fourth corner at all repeats its third, as three-sided faces are written. A user's
// model reads its faces to the next entity, for the hidden edges (code 70) that exporters write
// after the corners, and drops a face whose corners are all one point.
void DxfModel::readFace() {
    constexpr unsigned everyValue = (1u << 12) - 1;
    constexpr unsigned fourthCorner = 7u << 9;
    DxfLayer* layer = nullptr;
    bool layerChosen = false;
    std::optional<std::string> layerName;  // inside a block, where the face is kept by name
    DxfFace face{};
    unsigned valuesRead = 0;  // bit 3 * corner + axis for each corner value read
    while (valuesRead != everyValue || ownColours) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (code == layerCode && !layerChosen) {
            // The slot is chosen at the first of the layer line and the first corner value:
            // a face whose corners come before its layer line is a face without a layer.
            if (!readLine()) return;
            layerChosen = true;
            layerName = line;
            if (!openBlock && !(layer = namedLayerSlot(line))) return noRoomForLayers();
        } else if (code == colourCode) {
            if (!readColourNumber(face.colourNumber)) return;
        } else if (code == flagsCode && ownColours) {
            constexpr long edgeBits = 15;  // 1, 2, 4, 8: edges 1 to 4 hidden
            if (!readLine()) return;
            face.hiddenEdges = static_cast<std::uint8_t>(std::strtol(line, nullptr, 10) & edgeBits);
        } else if (value >= 0) {
            if (!layerChosen) {
                layerChosen = true;
                if (!openBlock && !(layer = unnamedLayerSlot())) return noRoomForLayers();
            }
            Vector3& corner = face.corners[value / 3];
            float& coordinate = value % 3 == 0 ? corner.x : value % 3 == 1 ? corner.y : corner.z;
            if (!readNumber(coordinate)) return;
            valuesRead |= 1u << value;
        } else if (!skipValue(code)) {
            return;
        }
    }
    // A 3DFACE with no corner value at all has nothing to draw and is not stored.
    if (valuesRead == 0) return;
    if ((valuesRead & fourthCorner) == 0) face.corners[3] = face.corners[2];
    if (ownColours && drawsNothing(face)) return;
    face.normal = normalOf(face.corners);
    if (!openBlock)
        storeFace(*layer, face);
    else if (!appendCounted(openBlock->faces, {layerName, face}))
        stopForMemory();
}

// The normal a face is drawn with: a user's model's faces take their best-fit plane's.
Vector3 DxfModel::normalOf(const std::array<Vector3, 4>& corners) const {
    return ownColours ? planeNormal(corners) : faceNormal(corners);
}

// On entry `line` holds "POLYLINE". A polyface mesh (bit 64 of its code 70) is followed by its
// VERTEX entities, those with coordinates first and then the face records, whose codes 71 to
// 74 number the face's corners from 1 among the coordinate vertices (a negative number only
// hides the edge that starts there, which a filled face does not show), and by SEQEND. Its
// faces go to the layer of the POLYLINE, in the order of the face records. Any other polyline
// is passed over, but in a user's model, where it is drawn as lines. `line` is left holding the
// type of the entity after the last one read.
void DxfModel::readPolyline() {
    constexpr int polyfaceMesh = 64;
    constexpr int polygonMesh = 16;
    constexpr int elevationCode = 30;
    std::string layerName;
    bool named = false;
    long flags = 0;
    float elevation = 0.0f;  // a user's model: the height of a flat polyline's vertices
    Polyface mesh;
    for (;;) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        if (code == layerCode && !named) {
            if (!readLine()) return;
            layerName = line;
            named = true;
        } else if (code == flagsCode) {
            if (!readLine()) return;
            flags = std::strtol(line, nullptr, 10);
        } else if (code == colourCode) {
            if (!readColourNumber(mesh.colourNumber)) return;
        } else if (code == elevationCode && ownColours) {
            if (!readNumber(elevation)) return;
        } else if (!skipValue(code)) {
            return;
        }
    }
    if (!readLine()) return;
    // A polygon mesh (a grid of vertices) is neither a path nor a polyface mesh; it is passed
    // over.
    if ((flags & polyfaceMesh) == 0 && (flags & polygonMesh) == 0 && ownColours)
        return readPolylinePath(named ? std::optional<std::string>(layerName) : std::nullopt, flags,
                                elevation, mesh.colourNumber);
    if ((flags & polyfaceMesh) == 0) return;
    DxfLayer* layer = nullptr;
    if (!openBlock) {
        layer = named ? namedLayerSlot(layerName.c_str()) : unnamedLayerSlot();
        if (!layer) return noRoomForLayers();
    }
    while (lineIs("VERTEX"))
        if (!readVertex(mesh, false) || !readLine()) return;
    for (std::size_t record = 0; record < mesh.faces.size(); ++record) {
        DxfFace face{};
        if (!polyfaceFace(mesh, record, face)) continue;
        if (!openBlock)
            storeFace(*layer, face);
        else if (!appendCounted(
                     openBlock->faces,
                     {named ? std::optional<std::string>(layerName) : std::nullopt, face}))
            stopForMemory();
        if (loadFailed) return;
    }
}

// One VERTEX of a polyface mesh, up to the code 0 of the entity after it: a coordinate vertex
// (flag 64) or a face record (flag 128 without 64, or corner numbers without flag 64). Of a
// `path`, a polyline drawn as lines, every vertex is a point of the path but a spline's frame
// control point (flag 16), which is not on the curve.
bool DxfModel::readVertex(Polyface& mesh, bool path) {
    constexpr long coordinateVertex = 64;
    constexpr long faceRecord = 128;
    constexpr long splineFrame = 16;
    Vector3 position{};
    std::array<long, 4> corners = {};
    long flags = 0;
    int colourNumber = dxfColourByLayer;
    for (;;) {
        if (!readLine()) return false;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (value >= 0 && value < 3) {
            float& coordinate = value == 0 ? position.x : value == 1 ? position.y : position.z;
            if (!readNumber(coordinate)) return false;
        } else if (code == colourCode) {
            if (!readColourNumber(colourNumber)) return false;
        } else if (code == flagsCode ||
                   (code >= firstCornerNumberCode && code < firstCornerNumberCode + 4)) {
            if (!readLine()) return false;
            long number = std::strtol(line, nullptr, 10);
            if (code == flagsCode)
                flags = number;
            else
                corners[code - firstCornerNumberCode] = number;
        } else if (!skipValue(code)) {
            return false;
        }
    }
    bool numbered = corners != std::array<long, 4>{};
    bool kept = true;
    if (path) {
        if ((flags & splineFrame) == 0) kept = appendCounted(mesh.vertices, position);
    } else if ((flags & coordinateVertex) == 0 && ((flags & faceRecord) != 0 || numbered)) {
        kept = appendCounted(mesh.faces, corners) && appendCounted(mesh.faceColours, colourNumber);
    } else {
        kept = appendCounted(mesh.vertices, position);
    }
    if (!kept) stopForMemory();
    return kept;
}

// A face record names three or four corners (the zero numbers are left out); three make a
// triangle whose fourth corner repeats its third, and its third edge (back to the first corner)
// as the fourth. A record with fewer corners, or with a number beyond the vertices read, is no
// face and is dropped, and so is a user's face whose corners are all one point. A face record
// without a colour of its own takes the mesh's.
bool DxfModel::polyfaceFace(const Polyface& mesh, std::size_t record, DxfFace& face) {
    face.colourNumber =
        mesh.faceColours[record] == dxfColourByLayer ? mesh.colourNumber : mesh.faceColours[record];
    int count = 0;
    for (long number : mesh.faces[record]) {
        if (number == 0) continue;
        unsigned long index = number < 0 ? 0ul - static_cast<unsigned long>(number)
                                         : static_cast<unsigned long>(number);
        if (index > mesh.vertices.size()) return false;
        if (number < 0 && ownColours) face.hiddenEdges |= static_cast<std::uint8_t>(1u << count);
        face.corners[count++] = mesh.vertices[index - 1];
    }
    if (count < 3) return false;
    if (count == 3) {
        face.corners[3] = face.corners[2];
        if (face.hiddenEdges & 4u) face.hiddenEdges |= 8u;
    }
    if (ownColours && drawsNothing(face)) return false;
    face.normal = normalOf(face.corners);
    return true;
}

// ---- Lines (a user's model) ----

// On entry `line` holds "LINE" or "POINT": the layer (8), the colour (62), the start or the
// point (10, 20, 30) and a line's end (11, 21, 31) are taken, up to the code 0 of the next
// entity, which `line` is left at. A point is kept as a line whose ends are one point, a dot.
// The thickness (39) that extrudes a line into a face is passed over, and so is the extrusion
// direction (210, 220, 230), taken as z as for inserts.
void DxfModel::readLineOrPoint() {
    const bool point = lineIs("POINT");
    std::optional<std::string> layerName;
    DxfLine kept{};
    for (;;) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (code == layerCode && !layerName) {
            if (!readLine()) return;
            layerName = line;
        } else if (code == colourCode) {
            if (!readColourNumber(kept.colourNumber)) return;
        } else if (value >= 0 && value < (point ? 3 : 6)) {
            Vector3& end = kept.ends[value / 3];
            if (!readNumber(value % 3 == 0 ? end.x : value % 3 == 1 ? end.y : end.z)) return;
        } else if (!skipValue(code)) {
            return;
        }
    }
    if (point) kept.ends[1] = kept.ends[0];
    keepLine(layerName, kept);
}

// On entry `line` holds "LWPOLYLINE": the layer (8), the colour (62), the flags (70, bit 1: the
// path is closed), the height of every vertex (38) and the vertices, each begun by its x (10)
// and given its y (20), up to the code 0 of the next entity. Arcs between vertices (a bulge,
// 42) are drawn straight, and every width (40, 41, 43) as the one width lines have.
void DxfModel::readLightweightPolyline() {
    constexpr int elevationCode = 38;
    constexpr long closedPath = 1;
    std::optional<std::string> layerName;
    int colourNumber = dxfColourByLayer;
    long flags = 0;
    float elevation = 0.0f;
    std::vector<Vector3> points;
    for (;;) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (code == layerCode && !layerName) {
            if (!readLine()) return;
            layerName = line;
        } else if (code == colourCode) {
            if (!readColourNumber(colourNumber)) return;
        } else if (code == flagsCode) {
            if (!readLine()) return;
            flags = std::strtol(line, nullptr, 10);
        } else if (code == elevationCode) {
            if (!readNumber(elevation)) return;
        } else if (value == 0) {
            if (!appendCounted(points, Vector3{})) return stopForMemory();
            if (!readNumber(points.back().x)) return;
        } else if (value == 1 && !points.empty()) {
            if (!readNumber(points.back().y)) return;
        } else if (!skipValue(code)) {
            return;
        }
    }
    for (Vector3& p : points) p.z = elevation;
    keepPath(layerName, points, (flags & closedPath) != 0, colourNumber);
}

// A POLYLINE that is no mesh, after its head: its VERTEX entities, each a point of the path,
// and its SEQEND. A flat polyline (without bit 8 of its flags) stands at its head's height
// (its code 30); a 3D one's vertices have their own. Bit 1 closes the path. `line` is left
// holding the type of the entity after the last one read.
void DxfModel::readPolylinePath(const std::optional<std::string>& layerName, long flags,
                                float elevation, int colourNumber) {
    constexpr long closedPath = 1;
    constexpr long threeDimensional = 8;
    Polyface path;
    while (lineIs("VERTEX"))
        if (!readVertex(path, true) || !readLine()) return;
    if ((flags & threeDimensional) == 0)
        for (Vector3& p : path.vertices) p.z = elevation;
    keepPath(layerName, path.vertices, (flags & closedPath) != 0, colourNumber);
}

// A path's points as the segments between them, and from the last back to the first when it
// is closed; a segment between two equal points is left out, and a path of one point is a dot.
void DxfModel::keepPath(const std::optional<std::string>& layerName,
                        const std::vector<Vector3>& points, bool closed, int colourNumber) {
    if (points.size() == 1) keepLine(layerName, {{points[0], points[0]}, colourNumber});
    std::size_t segments = points.size() < 2             ? 0
                           : closed && points.size() > 2 ? points.size()
                                                         : points.size() - 1;
    for (std::size_t i = 0; i < segments && !loadFailed; ++i) {
        const Vector3& from = points[i];
        const Vector3& to = points[(i + 1) % points.size()];
        if (!samePoint(from, to)) keepLine(layerName, {{from, to}, colourNumber});
    }
}

// A line goes into the block being read, or to its layer (none: the layer without a name).
void DxfModel::keepLine(const std::optional<std::string>& layerName, const DxfLine& kept) {
    if (openBlock) {
        if (!appendCounted(openBlock->lines, {layerName, kept})) stopForMemory();
        return;
    }
    DxfLayer* layer = layerName ? namedLayerSlot(layerName->c_str()) : unnamedLayerSlot();
    if (!layer) return noRoomForLayers();
    storeLine(*layer, kept);
}

void DxfModel::storeLine(DxfLayer& layer, const DxfLine& kept) {
    // Every few thousand lines the shell gets a chance to answer a close request.
    constexpr std::uint32_t linesPerProgressReport = 4096;
    if (!appendCounted(layer.lines, kept)) return stopForMemory();
    if (++linesStored % linesPerProgressReport == 0) reportProgress();
}

// The value line of a code 62: AutoCAD's colour number. A layer that is switched off has its
// colour stored negative; its faces keep the colour.
bool DxfModel::readColourNumber(int& number) {
    if (!readLine()) return false;
    long value = std::labs(std::strtol(line, nullptr, 10));
    number = value <= dxfColourByLayer ? static_cast<int>(value) : dxfColourByLayer;
    return true;
}

// On entry `line` holds "LAYER", the start of a layer table entry (or the name of the table
// itself, which has no name pair and is passed over). Its name (2) and colour (62) are kept;
// `line` is left at the code 0 of what follows.
void DxfModel::readLayerEntry() {
    std::string name;
    int colour = dxfColourByLayer;
    for (;;) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        if (code == nameCode) {
            if (!readLine()) return;
            name = line;
        } else if (code == colourCode) {
            if (!readColourNumber(colour)) return;
        } else if (!skipValue(code)) {
            return;
        }
    }
    if (!name.empty()) layerColours[name.substr(0, dxfLayerNameSize - 1)] = colour;
}

// On entry `line` holds "BLOCK": its name (2) and base point (10, 20, 30) follow; the entities
// up to its ENDBLK are kept in it rather than drawn. `line` is left at the next code 0.
void DxfModel::readBlock() {
    std::string name;
    Vector3 base{};
    for (;;) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (code == nameCode) {
            if (!readLine()) return;
            name = line;
        } else if (value >= 0 && value < 3) {
            if (!readNumber(value == 0 ? base.x : value == 1 ? base.y : base.z)) return;
        } else if (!skipValue(code)) {
            return;
        }
    }
    if (blocks.find(name) == blocks.end() && !countModelMemory(sizeof(Block) + name.size()))
        return stopForMemory();
    openBlock = &blocks[name];
    openBlock->base = base;
}

// On entry `line` holds "INSERT": the block's name (2), its layer (8) and colour (62), the
// insertion point (10, 20, 30), the scale factors (41, 42, 43) and the rotation about z in
// degrees (50). Its extrusion direction is taken as z, as every modelling tool writes it.
void DxfModel::readInsert() {
    constexpr int firstScaleCode = 41;
    constexpr int rotationCode = 50;
    Insert insert;
    for (;;) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (code == nameCode || code == layerCode) {
            if (!readLine()) return;
            (code == nameCode ? insert.block : insert.layer) = line;
        } else if (code == colourCode) {
            if (!readColourNumber(insert.colourNumber)) return;
        } else if (value >= 0 && value < 3) {
            Vector3& p = insert.position;
            if (!readNumber(value == 0 ? p.x : value == 1 ? p.y : p.z)) return;
        } else if (code >= firstScaleCode && code < firstScaleCode + 3) {
            Vector3& s = insert.scale;
            int axis = code - firstScaleCode;
            if (!readNumber(axis == 0 ? s.x : axis == 1 ? s.y : s.z)) return;
        } else if (code == rotationCode) {
            if (!readNumber(insert.rotation)) return;
        } else if (!skipValue(code)) {
            return;
        }
    }
    if (!appendCounted(openBlock ? openBlock->inserts : inserts, insert)) stopForMemory();
}

// Where an insert puts a point of its block: p -> position + rotation(scale * (p - base)),
// composed with the placement of the block the insert itself sits in.
struct DxfModel::Placement {
    std::array<std::array<double, 4>, 3> m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    Vector3 apply(const Vector3& p) const {
        auto row = [&](int i) {
            return toFloat(m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3]);
        };
        return {row(0), row(1), row(2)};
    }
    Placement then(const Insert& insert, const Vector3& base) const {
        constexpr double degrees = 3.14159265358979323846 / 180.0;
        double c = std::cos(insert.rotation * degrees), s = std::sin(insert.rotation * degrees);
        const Vector3& k = insert.scale;
        const Vector3& t = insert.position;
        // The insert's own matrix, rows of rotation * scale, and its translation.
        double own[3][4] = {{c * k.x, -s * k.y, 0, 0}, {s * k.x, c * k.y, 0, 0}, {0, 0, k.z, 0}};
        for (int i = 0; i < 3; ++i)
            own[i][3] = t.x * (i == 0) + t.y * (i == 1) + t.z * (i == 2) -
                        (own[i][0] * base.x + own[i][1] * base.y + own[i][2] * base.z);
        Placement composed;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                composed.m[i][j] = m[i][0] * own[0][j] + m[i][1] * own[1][j] + m[i][2] * own[2][j] +
                                   (j == 3 ? m[i][3] : 0.0);
        return composed;
    }
};

// A block's faces and lines on layer 0 (or on none) take the insert's layer, and those "by
// block" its colour, as CAD programs draw them. Every insert followed counts, whether its block
// is there or not: blocks that insert themselves or one another, directly or not, stop at a depth
// no real drawing reaches, and a drawing stops after more inserts, or more placed faces and
// lines, than any model this program shows. Every few thousand inserts the shell gets a chance
// to answer a close request.
void DxfModel::placeBlock(const Insert& insert, const Placement& outer, int depth) {
    constexpr int deepestInsert = 16;
    constexpr std::uint32_t mostPlacedElements = 1u << 20;
    constexpr std::uint32_t mostPlacements = 1u << 20;
    constexpr std::uint32_t placementsPerProgressReport = 4096;
    if (++placementsMade % placementsPerProgressReport == 0) reportProgress();
    if (depth > deepestInsert || placementsMade > mostPlacements) {
        placementsCut = true;
        return;
    }
    auto found = blocks.find(insert.block);
    if (found == blocks.end()) return;
    const Block& block = found->second;
    Placement placement = outer.then(insert, block.base);
    auto full = [&] { return facesStored + linesStored >= mostPlacedElements; };
    for (const auto& [name, blockFace] : block.faces) {
        if (full()) {
            placementsCut = true;
            return;
        }
        DxfFace face = blockFace;
        for (Vector3& corner : face.corners) corner = placement.apply(corner);
        if (ownColours && drawsNothing(face)) continue;  // a block scaled by 0
        face.normal = normalOf(face.corners);
        if (face.colourNumber == dxfColourByBlock) face.colourNumber = insert.colourNumber;
        DxfLayer* layer = placedLayer(name, insert);
        if (!layer) return noRoomForLayers();
        storeFace(*layer, face);
        if (loadFailed) return;
    }
    for (const auto& [name, blockLine] : block.lines) {
        if (full()) {
            placementsCut = true;
            return;
        }
        DxfLine placed = blockLine;
        for (Vector3& end : placed.ends) end = placement.apply(end);
        if (placed.colourNumber == dxfColourByBlock) placed.colourNumber = insert.colourNumber;
        DxfLayer* layer = placedLayer(name, insert);
        if (!layer) return noRoomForLayers();
        storeLine(*layer, placed);
        if (loadFailed) return;
    }
    for (Insert inner : block.inserts) {
        if (inner.layer.empty() || inner.layer == "0") inner.layer = insert.layer;
        if (inner.colourNumber == dxfColourByBlock) inner.colourNumber = insert.colourNumber;
        placeBlock(inner, placement, depth + 1);
        if (loadFailed || placementsCut) return;
    }
}

// The slot of a block's face or line on the layer `name` (none: the block's own) where `insert`
// places it.
DxfLayer* DxfModel::placedLayer(const std::optional<std::string>& name, const Insert& insert) {
    const std::string& layerName = !name || *name == "0" ? insert.layer : *name;
    return layerName.empty() ? unnamedLayerSlot() : namedLayerSlot(layerName.c_str());
}

// Passes over the value of a pair the reader does not use; a comment is passed over whole.
bool DxfModel::skipValue(int code) {
    if (code == commentCode) return skipComment();
    return readLine();
}

void DxfModel::storeFace(DxfLayer& layer, const DxfFace& face) {
    // Every few thousand faces the shell gets a chance to answer a close request.
    constexpr std::uint32_t facesPerProgressReport = 4096;
    if (!appendCounted(layer.faces, face)) return stopForMemory();
    ++layer.faceCount;
    if (++facesStored % facesPerProgressReport == 0) reportProgress();
}

void DxfModel::reportProgress() {
    progressMark = next;
    reportLoadProgress();
}

// The model's memory budget is spent: reading stops as it stops at a failure, with no message
// of its own, since the caller refuses the model with one. Nothing more is read.
void DxfModel::stopForMemory() {
    closeFile();
    loadFailed = 1;
}

// The slot of the layer named `text`, or a free slot made into that layer.
DxfLayer* DxfModel::namedLayerSlot(const char* text) {
    // A name of 32 characters or more does not fit the name field: it is cut to its first 31
    // characters, both when stored and when looked up, so all faces of that layer still share
    // one slot. Layers whose names differ only after the 31st character become one layer.
    char name[dxfLayerNameSize] = {};
    std::memcpy(name, text, std::min<size_t>(std::strlen(text), dxfLayerNameSize - 1));
    for (DxfLayer& layer : layers)
        if (layer.flag && std::strcmp(layer.name, name) == 0) return &layer;
    for (DxfLayer& layer : layers) {
        if (layer.faceCount == 0 && layer.lines.empty()) {
            std::memcpy(layer.name, name, sizeof name);
            layer.flag = 1;
            return &layer;
        }
    }
    return nullptr;
}

// Faces without a layer line all share the first slot that holds no named layer; it keeps an
// empty name and never gets a texture.
DxfLayer* DxfModel::unnamedLayerSlot() {
    for (DxfLayer& layer : layers)
        if (!layer.flag) return &layer;
    return nullptr;
}

void DxfModel::noRoomForLayers() {
    showMessage("Nie je miesto pre dalsie levely", "ERROR", MessageIcon::none, MessageOwner::none,
                fullPath + ": more than " + std::to_string(dxfLayerSlots) + " layers, at line " +
                    std::to_string(linesRead));
    closeFile();
    loadFailed = 1;
}

// ---- Layer textures ----

// Each named layer's name, with "_" turned into ".", is its texture's file name under data/
// (stena_jpg names stena.jpg). A layer whose texture does not load is drawn untextured; that
// is not a failure of the model.
void DxfModel::finish() {
    closeFile();
    for (const Insert& insert : inserts) {
        placeBlock(insert, Placement{}, 0);
        if (loadFailed) return;
        if (placementsCut) break;
    }
    if (placementsCut)
        std::fprintf(stderr,
                     "lumevra: %s: its blocks insert one another too deeply or too often; only "
                     "the first of their copies are drawn (%u inserts followed)\n",
                     fullPath.c_str(), static_cast<unsigned>(placementsMade));
    if (facesStored == 0 && linesStored == 0)
        std::fprintf(stderr, "lumevra: %s: %s; the model is empty\n", fullPath.c_str(),
                     ownColours ? "no 3DFACE, polyface mesh face, line or point"
                                : "no 3DFACE and no polyface mesh face");
    if (ownColours) findColours();
    for (DxfLayer& layer : layers) {
        if (!layer.flag) continue;
        std::replace(layer.name, layer.name + std::strlen(layer.name), '_', '.');
        // A user's layer that names no image (such as "0"), or that holds lines only, has no
        // texture to look for: lines are drawn in their colours. A face's coordinates run 0..1
        // only, so its texture is held at its edge.
        bool loaded = !userTextures ? loadTexture(layer.name, &layer.texture) != 0
                                    : layer.faceCount > 0 && hasTextureExtension(layer.name) &&
                                          userTextures->load(layer.name, &layer.texture,
                                                             TextureWrap::edge) != 0;
        if (!loaded) layer.flag = 0;
    }
    buildDrawingArrays();
    surface = surfaceShapeOf(drawnTriangles(*this));
}

// Each face and line of a user's model: its own colour number, else its layer's from the layer
// table; "by layer" with no layer colour, "by block" outside a block and colour 7 show the grey.
void DxfModel::findColours() {
    for (DxfLayer& layer : layers) {
        auto entry = layerColours.find(layer.name);
        int layerColour = entry == layerColours.end() ? dxfColourByLayer : entry->second;
        auto shown = [&](int number) {
            bool own = number != dxfColourByLayer && number != dxfColourByBlock;
            return dxfPaletteColour(own ? number : layerColour);
        };
        for (DxfFace& face : layer.faces) face.colour = shown(face.colourNumber);
        for (DxfLine& line : layer.lines) line.colour = shown(line.colourNumber);
    }
}
