// Reading a DXF file into the layer table of a DxfModel, and giving its layer textures back.
//
// The reader knows a narrow subset of DXF: it looks only for the words "SECTION", "3DFACE",
// "POLYLINE" and "EOF", the layer line (code 8) and the corner values (codes 10 to 33) of each
// 3DFACE, the vertices and face records of polyface meshes, and passes over every other line
// and every comment (code 999). Every failure shows its message, with the file's full path and
// the cause on standard error, and sets loadFailed, which is also what the reader checks to
// know that it must stop.
#include "models/dxf_model.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/load_failed.h"
#include "core/load_progress.h"
#include "core/vector_math.h"
#include "gfx/texture_loader.h"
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
constexpr int layerCode = 8;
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
// decimal numbers DXF files hold. Everything else strtod accepts and from_chars treats
// otherwise (a leading '+', hexadecimal, infinities and NaN, values beyond the range of double,
// text with no number) goes to strtod itself, so the result is the same in every case.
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
        auto result = std::from_chars(at, at + std::strlen(at), value);
        if (result.ec == std::errc()) return value;
    }
    return std::strtod(text, nullptr);
}

Vector3 faceNormal(const std::array<Vector3, 4>& corners) {
    Vector3 n = cross(corners[1] - corners[0], corners[2] - corners[1]);
    float size = length(n);
    if (size == 0.0f) return Vector3{};
    return n / size;
}

void appendFace(DxfLayer& layer, const DxfFace& face) {
    // The face array doubles when full, starting with room for one face.
    if (layer.faces.size() == layer.faces.capacity())
        layer.faces.reserve(std::max<size_t>(1, 2 * layer.faces.capacity()));
    ++layer.faceCount;
    layer.faces.push_back(face);
}

}  // namespace

DxfModel::DxfModel(const char* path) : fullPath(fullPathOf(path)) {
    // The file is read as bytes; readLimited turns a carriage return before a line feed into
    // the line end, as reading in text mode does on Windows, so files with either kind of
    // line end read alike.
    // The file comes whole through the bounded read (a folder, a FIFO or a file too large is
    // refused there, as a file that cannot be opened) and is read from memory as a stream.
    FileBytes contents = readBoundedFile(path, maxModelFileBytes);
    if (contents.read()) {
        fileBytes = std::move(contents.bytes);
        file = openByteStream(fileBytes);
    }
    if (!file) {
        // No box for a file that is not there, only the line on standard error.
        reportFailure(
            fullPath.c_str(),
            "cannot open the file: " + (contents.read() ? std::strerror(errno) : contents.reason));
        loadFailed = 1;
        return;
    }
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

DxfModel::~DxfModel() {
    for (DxfLayer& layer : layers)
        if (layer.flag) glDeleteTextures(1, &layer.texture);
}

// ---- Reading lines ----

// Reads up to `limit` characters into `text` (which has room for limit + 1), stopping after a
// line feed. A carriage return right before a line feed counts as part of the line end and is
// dropped before the limit applies; a carriage return on its own stays. Returns the number of
// characters read: 0 at the end of the file or on a read error.
int DxfModel::readLimited(char* text, int limit) {
    int count = 0;
    while (count < limit) {
        int c = nextByte();
        if (c == EOF) break;
        if (c == '\r' && peekByte() == '\n') c = nextByte();
        text[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    text[count] = '\0';
    lineEnded = count > 0 && text[count - 1] == '\n';
    linesRead += lineEnded;
    return std::ferror(file) ? 0 : count;
}

// Drops what is left of the line the last read took, if that read stopped at its limit.
void DxfModel::skipRestOfLine() {
    if (lineEnded) return;
    for (int c = nextByte(); c != EOF; c = nextByte()) {
        if (c == '\n') {
            ++linesRead;
            break;
        }
    }
    lineEnded = true;
}

// A comment's text is passed over up to its line end, however long: an exporter's comment
// that is longer than a line read takes must not leave its rest to be taken as the next line.
bool DxfModel::skipComment() {
    if (peekByte() == EOF) return prematureEnd();
    lineEnded = false;
    skipRestOfLine();
    if (std::ferror(file)) return prematureEnd();
    return true;
}

// The file is taken in large blocks rather than a character at a time through the stream's
// locking calls; lines are cut from the block in memory.
bool DxfModel::refill() {
    if (!file) return false;
    if (buffer.empty()) buffer.resize(bufferSize);
    bufferEnd = std::fread(buffer.data(), 1, buffer.size(), file);
    bufferAt = 0;
    return bufferEnd > 0;
}

int DxfModel::nextByte() {
    if (bufferAt == bufferEnd && !refill()) return EOF;
    return static_cast<unsigned char>(buffer[bufferAt++]);
}

int DxfModel::peekByte() {
    if (bufferAt == bufferEnd && !refill()) return EOF;
    return static_cast<unsigned char>(buffer[bufferAt]);
}

bool DxfModel::prematureEnd() {
    const char* cause = file && std::ferror(file) ? "read error" : "the file ends";
    showMessage("Predcasny koniec suboru.", "Chyba", MessageIcon::none, MessageOwner::none,
                fullPath + ": " + cause + " after line " + std::to_string(linesRead) +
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
    char text[numberLimit + 1];
    value = 0.0f;
    if (readLimited(text, numberLimit) == 0) return prematureEnd();
    value = toFloat(parseDouble(text));
    return true;
}

bool DxfModel::lineIs(const char* word) const {
    return std::strcmp(line, word) == 0;
}

void DxfModel::closeFile() {
    if (file) std::fclose(file);
    file = nullptr;
    fileBytes = {};
    buffer = {};
    bufferAt = bufferEnd = 0;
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
        else
            readPolyline();
        if (loadFailed) return;
    }
    finish();
}

bool DxfModel::atEntityWord() const {
    return lineIs("3DFACE") || lineIs("POLYLINE") || lineIs("EOF");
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
// has no fourth corner at all repeats its third, as three-sided faces are written.
void DxfModel::readFace() {
    constexpr unsigned everyValue = (1u << 12) - 1;
    constexpr unsigned fourthCorner = 7u << 9;
    DxfLayer* layer = nullptr;
    DxfFace face{};
    unsigned valuesRead = 0;  // bit 3 * corner + axis for each corner value read
    while (valuesRead != everyValue) {
        if (!readLine()) return;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (code == layerCode && !layer) {
            // The slot is chosen at the first of the layer line and the first corner value:
            // a face whose corners come before its layer line is a face without a layer.
            if (!readLine()) return;
            if (!(layer = namedLayerSlot(line))) return noRoomForLayers();
        } else if (value >= 0) {
            if (!layer && !(layer = unnamedLayerSlot())) return noRoomForLayers();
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
    face.normal = faceNormal(face.corners);
    storeFace(*layer, face);
}

// On entry `line` holds "POLYLINE". A polyface mesh (bit 64 of its code 70) is followed by its
// VERTEX entities, those with coordinates first and then the face records, whose codes 71 to
// 74 number the face's corners from 1 among the coordinate vertices (a negative number only
// hides the edge that starts there, which a filled face does not show), and by SEQEND. Its
// faces go to the layer of the POLYLINE, in the order of the face records. Any other polyline
// is passed over. `line` is left holding the type of the entity after the last one read.
void DxfModel::readPolyline() {
    constexpr int polyfaceMesh = 64;
    std::string layerName;
    bool named = false;
    long flags = 0;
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
        } else if (!skipValue(code)) {
            return;
        }
    }
    if (!readLine()) return;
    if ((flags & polyfaceMesh) == 0) return;
    DxfLayer* layer = named ? namedLayerSlot(layerName.c_str()) : unnamedLayerSlot();
    if (!layer) return noRoomForLayers();
    Polyface mesh;
    while (lineIs("VERTEX"))
        if (!readVertex(mesh) || !readLine()) return;
    for (const std::array<long, 4>& record : mesh.faces) storePolyfaceFace(*layer, mesh, record);
}

// One VERTEX of a polyface mesh, up to the code 0 of the entity after it: a coordinate vertex
// (flag 64) or a face record (flag 128 without 64, or corner numbers without flag 64).
bool DxfModel::readVertex(Polyface& mesh) {
    constexpr long coordinateVertex = 64;
    constexpr long faceRecord = 128;
    Vector3 position{};
    std::array<long, 4> corners = {};
    long flags = 0;
    for (;;) {
        if (!readLine()) return false;
        int code = codeOf(line);
        if (code == entityCode) break;
        int value = cornerValue(code);
        if (value >= 0 && value < 3) {
            float& coordinate = value == 0 ? position.x : value == 1 ? position.y : position.z;
            if (!readNumber(coordinate)) return false;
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
    if ((flags & coordinateVertex) == 0 && ((flags & faceRecord) != 0 || numbered))
        mesh.faces.push_back(corners);
    else
        mesh.vertices.push_back(position);
    return true;
}

// A face record names three or four corners (the zero numbers are left out); three make a
// triangle whose fourth corner repeats its third. A record with fewer corners, or with a
// number beyond the vertices read, is no face and is dropped.
void DxfModel::storePolyfaceFace(DxfLayer& layer, const Polyface& mesh,
                                 const std::array<long, 4>& record) {
    DxfFace face{};
    int count = 0;
    for (long number : record) {
        if (number == 0) continue;
        unsigned long index = number < 0 ? 0ul - static_cast<unsigned long>(number)
                                         : static_cast<unsigned long>(number);
        if (index > mesh.vertices.size()) return;
        face.corners[count++] = mesh.vertices[index - 1];
    }
    if (count < 3) return;
    if (count == 3) face.corners[3] = face.corners[2];
    face.normal = faceNormal(face.corners);
    storeFace(layer, face);
}

// Passes over the value of a pair the reader does not use; a comment is passed over whole.
bool DxfModel::skipValue(int code) {
    if (code == commentCode) return skipComment();
    return readLine();
}

void DxfModel::storeFace(DxfLayer& layer, const DxfFace& face) {
    // Every few thousand faces the shell gets a chance to answer a close request.
    constexpr std::uint32_t facesPerProgressReport = 4096;
    appendFace(layer, face);
    if (++facesStored % facesPerProgressReport == 0) reportLoadProgress();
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
        if (layer.faceCount == 0) {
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
    if (facesStored == 0)
        std::fprintf(stderr,
                     "lumevra: %s: no 3DFACE and no polyface mesh face; the model is empty\n",
                     fullPath.c_str());
    for (DxfLayer& layer : layers) {
        if (!layer.flag) continue;
        std::replace(layer.name, layer.name + std::strlen(layer.name), '_', '.');
        if (loadTexture(layer.name, &layer.texture) == 0) layer.flag = 0;
    }
    buildDrawingArrays();
}
