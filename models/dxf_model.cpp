// Reading a DXF file into the layer table of a DxfModel, and giving its layer textures back.
//
// The reader knows a narrow subset of DXF: it looks only for the words "SECTION", "3DFACE" and
// "EOF", the layer line (code 8) and the twelve corner values (codes 10 to 33) of each 3DFACE,
// and passes over every other line. Every failure shows its message and sets loadFailed, which
// is also what the reader checks to know that it must stop.
#include "models/dxf_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/load_failed.h"
#include "core/vector_math.h"
#include "gfx/texture_loader.h"
#include "platform/platform.h"

namespace {

// The longest text each read takes, line feed included; the rest of a longer line is left for
// the next read.
constexpr int groupCodeLimit = 9;  // characters
constexpr int lineLimit = 99;      // characters
constexpr int numberLimit = 29;    // characters

// The value as float arithmetic rounds it, infinities included for values beyond the float
// range: C++ leaves the conversion of such values undefined, so they are made infinite here.
float toFloat(double value) {
    constexpr double roundsToInfinity = 0x1.ffffffp127;  // 2^128 - 2^103, halfway past the top
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::abs(value) >= roundsToInfinity) return value > 0 ? infinity : -infinity;
    return static_cast<float>(value);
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

DxfModel::DxfModel(const char* path) {
    // The file is read as bytes; readLimited turns a carriage return before a line feed into
    // the line end, as reading in text mode does on Windows, so files with either kind of
    // line end read alike.
    file = std::fopen(path, "r");
    if (!file) {
        loadFailed = 1;
        return;
    }
    if (!readGroupCode() || !readLine()) return;
    // A model loaded after an earlier load failed is not read: the scene gives up anyway.
    if (loadFailed) {
        closeFile();
        return;
    }
    if (!lineIs("SECTION") || groupCode != 0) {
        showMessage("Chybny zaciatok suboru", "Chyba");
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
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        text[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    text[count] = '\0';
    return std::ferror(file) ? 0 : count;
}

bool DxfModel::prematureEnd() {
    showMessage("Predcasny koniec suboru.", "Chyba");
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
    value = toFloat(std::strtod(text, nullptr));
    return true;
}

bool DxfModel::lineIs(const char* word) const {
    return std::strcmp(line, word) == 0;
}

// Reads at least one line, and more until the line is `first` or `second`.
bool DxfModel::readLinesUntil(const char* first, const char* second) {
    do {
        if (!readLine()) return false;
    } while (!lineIs(first) && !lineIs(second));
    return true;
}

void DxfModel::closeFile() {
    if (file) std::fclose(file);
    file = nullptr;
}

// ---- Entities ----

// Passes over everything but the words "3DFACE" and "EOF", wherever they stand. The file
// ending while looking for the next face is reported, yet the layers read so far still get
// their textures.
void DxfModel::scanEntities() {
    for (;;) {
        if (!lineIs("3DFACE") && !readLinesUntil("3DFACE", "EOF")) break;
        if (lineIs("EOF")) break;
        readFace();
        if (loadFailed) return;
    }
    finish();
}

// On entry `line` holds "3DFACE". On a successful return it holds the code line of the last
// corner value, so the next search starts after the face.
void DxfModel::readFace() {
    if (!readLinesUntil("10", "8")) return;
    DxfLayer* layer = nullptr;
    if (lineIs("8")) {
        if (!readLine()) return;
        layer = namedLayerSlot();
    } else {
        layer = unnamedLayerSlot();
    }
    if (!layer) {
        noRoomForLayers();
        return;
    }
    if (!lineIs("10") && !readLinesUntil("10", "10")) return;
    DxfFace face;
    if (!readCorners(face)) return;
    face.normal = faceNormal(face.corners);
    appendFace(*layer, face);
}

// The slot of the layer named by `line`, or a free slot made into that layer.
DxfLayer* DxfModel::namedLayerSlot() {
    // A name of 32 characters or more does not fit the name field: it is cut to its first 31
    // characters, both when stored and when looked up, so all faces of that layer still share
    // one slot. Layers whose names differ only after the 31st character become one layer.
    char name[dxfLayerNameSize] = {};
    std::memcpy(name, line, std::min<size_t>(std::strlen(line), dxfLayerNameSize - 1));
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
    showMessage("Nie je miesto pre dalsie levely", "ERROR");
    closeFile();
    loadFailed = 1;
}

// The twelve values follow in the fixed order x, y, z of corners 1 to 4, each after its own
// code line; only the code line of the first (10) has been compared, the others are taken as
// they come.
bool DxfModel::readCorners(DxfFace& face) {
    if (!readNumber(face.corners[0].x)) return false;
    for (int value = 1; value < 12; ++value) {
        Vector3& corner = face.corners[value / 3];
        float& coordinate = value % 3 == 0 ? corner.x : value % 3 == 1 ? corner.y : corner.z;
        if (!readLine() || !readNumber(coordinate)) return false;
    }
    return true;
}

// ---- Layer textures ----

// Each named layer's name, with "_" turned into ".", is its texture's file name under data/
// (stena_jpg names stena.jpg). A layer whose texture does not load is drawn untextured; that
// is not a failure of the model.
void DxfModel::finish() {
    closeFile();
    for (DxfLayer& layer : layers) {
        if (!layer.flag) continue;
        std::replace(layer.name, layer.name + std::strlen(layer.name), '_', '.');
        if (loadTexture(layer.name, &layer.texture) == 0) layer.flag = 0;
    }
    buildDrawingArrays();
}
