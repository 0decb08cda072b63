// The DXF writer; see dxf_writer.h.
#include "tools/writers/dxf_writer.h"

#include <charconv>

namespace {

void addLine(std::string& text, const std::string& line) {
    text += line;
    text += '\n';
}

// A DXF group takes two lines, the code and then its value, so nothing may be written between
// them.
void addPair(std::string& text, int code, const std::string& value) {
    addLine(text, std::to_string(code));
    addLine(text, value);
}

}  // namespace

std::string dxfNumber(float value) {
    char digits[32];
    // to_chars ignores the locale, so the decimal separator is always a point. It writes no
    // terminating zero, which is why the string is built up to result.ptr; 32 characters are ample
    // for any float.
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string dxfEntitiesStart() {
    std::string text;
    addPair(text, 0, "SECTION");
    addPair(text, 2, "ENTITIES");
    return text;
}

std::string encodeDxfFace(const DxfFaceSpec& face) {
    // Corner n has the codes 10 + n, 20 + n and 30 + n for x, y and z.
    std::string text;
    addPair(text, 0, "3DFACE");
    if (!face.layer.empty()) addPair(text, 8, face.layer);
    // The third corner, n = 2, gets codes 12, 22 and 32.
    for (int n = 0; n < 4; ++n) {
        addPair(text, 10 + n, dxfNumber(face.corners[n].x));
        addPair(text, 20 + n, dxfNumber(face.corners[n].y));
        addPair(text, 30 + n, dxfNumber(face.corners[n].z));
    }
    return text;
}

std::string dxfEntitiesEnd() {
    std::string text;
    addPair(text, 0, "ENDSEC");
    addPair(text, 0, "EOF");
    return text;
}

// With no faces this still gives a complete, empty ENTITIES section.
std::string encodeDxf(const std::vector<DxfFaceSpec>& faces) {
    std::string text = dxfEntitiesStart();
    for (const DxfFaceSpec& face : faces) text += encodeDxfFace(face);
    return text + dxfEntitiesEnd();
}
