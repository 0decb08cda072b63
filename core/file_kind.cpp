// Telling a file's kind: the signatures first, since a file's contents say what it is whatever
// it is called, then the name.
#include "core/file_kind.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool startsWith(const std::string& start, const char* signature, std::size_t length) {
    return start.size() >= length && start.compare(0, length, signature, length) == 0;
}

FileKind kindBySignature(const std::string& start) {
    if (startsWith(start, "\x89PNG\r\n\x1a\n", 8)) return FileKind::png;
    if (startsWith(start, "\xff\xd8\xff", 3)) return FileKind::jpeg;
    if (startsWith(start, "BM", 2)) return FileKind::bmp;
    if (startsWith(start, "MM", 2)) return FileKind::model3ds;  // the 3DS primary chunk's id
    return FileKind::none;
}

// The first line that holds anything but white space, with that space taken off both ends.
std::string firstLine(const std::string& start) {
    std::istringstream lines(start);
    std::string line;
    while (std::getline(lines, line)) {
        auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        auto first = std::find_if_not(line.begin(), line.end(), blank);
        auto last = std::find_if_not(line.rbegin(), line.rend(), blank).base();
        if (first < last) return std::string(first, last);
    }
    return {};
}

// A DXF file starts with a group code: a line holding only an integer (0, or 999 before a
// comment). No OBJ line is a bare number.
bool isGroupCode(const std::string& line) {
    std::size_t digits = line[0] == '-' ? 1 : 0;
    return line.size() > digits &&
           std::all_of(line.begin() + digits, line.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// An OBJ file starts with a comment or one of the statements a mesh file begins with.
bool isObjStatement(const std::string& line) {
    static const char* const keywords[] = {"v", "vt", "vn", "f", "o", "g", "s", "mtllib", "usemtl"};
    if (line[0] == '#') return true;
    std::string word = line.substr(0, line.find_first_of(" \t"));
    return std::any_of(std::begin(keywords), std::end(keywords),
                       [&](const char* keyword) { return word == keyword; });
}

FileKind kindByFirstLine(const std::string& start) {
    std::string line = firstLine(start);
    if (line.empty()) return FileKind::none;
    if (isGroupCode(line)) return FileKind::dxf;
    if (isObjStatement(line)) return FileKind::obj;
    return FileKind::none;
}

// A user's file may sit in a folder with dots in its name and have dots in its own name, so
// its extension is what follows the last dot of its last path component.
FileKind kindByName(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    std::string last = name.substr(slash == std::string::npos ? 0 : slash + 1);
    std::size_t dot = last.find_last_of('.');
    if (dot == std::string::npos) return FileKind::none;
    std::string extension = lowerCase(last.substr(dot + 1));
    static const struct {
        const char* extension;
        FileKind kind;
    } kinds[] = {{"3ds", FileKind::model3ds}, {"dxf", FileKind::dxf},  {"obj", FileKind::obj},
                 {"bmp", FileKind::bmp},      {"jpg", FileKind::jpeg}, {"jpeg", FileKind::jpeg},
                 {"png", FileKind::png},      {"tga", FileKind::tga}};
    for (const auto& k : kinds)
        if (extension == k.extension) return k.kind;
    return FileKind::none;
}

}  // namespace

FileKind fileKindOf(const std::uint8_t* start, std::size_t size, const std::string& name) {
    std::string head;
    if (size > 0)
        head.assign(reinterpret_cast<const char*>(start), std::min(size, fileKindStartBytes));
    FileKind kind = kindBySignature(head);
    if (kind == FileKind::none) kind = kindByFirstLine(head);
    return kind == FileKind::none ? kindByName(name) : kind;
}

bool isModelKind(FileKind kind) {
    return kind == FileKind::model3ds || kind == FileKind::dxf || kind == FileKind::obj;
}

bool isImageKind(FileKind kind) {
    return kind == FileKind::bmp || kind == FileKind::jpeg || kind == FileKind::png;
}
