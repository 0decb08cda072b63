// Reading an OBJ model. The statements of the OBJ text are read here, in two passes: a quick
// one counts what the file will build, so that a file too large for the model's memory budget
// is refused before anything is built and every array is made once at its size; the second
// reads the vertices, faces, lines and points, cutting each face into triangles as it comes
// (models/polygon_cut.h). The material libraries are read by Debian's tinyobjloader. What is
// built is one part per material: its triangles, lines and points, with a normal at every
// corner (the file's own, or computed as for 3DS models) and the material's colour and
// texture.
//
// tinyobjloader's own OBJ reader is not used: it cuts polygons with a clipper that fans
// concave ones, keeps the corner count of a face it leaves whole in one byte (so a face of 300
// corners reads as one of 44), takes only the first word of a usemtl name, keeps no material
// for lines, and holds about 150 bytes of its own for every face before handing any over.
#include "models/obj_model.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "core/load_progress.h"
#include "core/model_memory.h"
#include "core/plain_decimal.h"
#include "core/vector_math.h"
#include "gfx/texture_loader.h"
#include "models/file_report.h"
#include "models/polygon_cut.h"
#include "models/vertex_normals.h"
#include "platform/bounded_file.h"

namespace {

constexpr std::size_t linesPerProgressReport = 2048;
constexpr std::size_t trianglesPerProgressReport = 4096;

// The most corners a face may have; a face of more is left out, with a note. The cut of a face
// takes time that grows as n log n with its corners: one of this many takes up to 0.15 s.
constexpr std::size_t maxFaceCorners = 65536;

// ---- Text ----------------------------------------------------------------------------------

// White space between words; a zero byte counts as one, so that it ends no more than a word.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\0' || c == '\v' || c == '\f';
}

// The words of one statement, after its keyword. A word that starts with '#' begins a comment,
// which runs to the end of the line.
class Words {
  public:
    Words(const char* from, const char* to) : at(from), end(to) {}
    bool next(std::string_view& word) {
        while (at < end && isBlank(*at)) ++at;
        if (at == end || *at == '#') return false;
        const char* start = at;
        while (at < end && !isBlank(*at)) ++at;
        word = std::string_view(start, static_cast<std::size_t>(at - start));
        return true;
    }
    // The rest of the line without the white space at its ends, as most readers take a
    // material name (which may hold spaces).
    std::string_view rest() const {
        const char* from = at;
        const char* to = end;
        while (from < to && isBlank(*from)) ++from;
        while (to > from && isBlank(to[-1])) --to;
        return std::string_view(from, static_cast<std::size_t>(to - from));
    }

  private:
    const char* at;
    const char* end;
};

// The rest of a material's newmtl or usemtl line: its name, which may hold spaces.
std::string withoutEndSpaces(std::string_view text) {
    return std::string(Words(text.data(), text.data() + text.size()).rest());
}

std::size_t wordCount(Words words) {
    std::size_t count = 0;
    std::string_view word;
    while (words.next(word)) ++count;
    return count;
}

// The first `c` from `at` on, or `end`.
const char* firstOf(char c, const char* at, const char* end) {
    const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
    return found ? static_cast<const char*>(found) : end;
}

// Calls visit(keyword, words) for every line that holds a statement; visit returns false to
// stop. A line ends at a line feed or at a carriage return, as other readers end one. Both are
// looked for a block at a time (memchr); carriage returns being rare, the next one is kept
// rather than looked for on every line.
template <typename Visit>
void forEachStatement(std::string_view text, Visit visit) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const char* carriage = firstOf('\r', at, end);
    std::size_t lines = 0;
    while (at < end) {
        if (carriage < at) carriage = firstOf('\r', at, end);
        const char* lineEnd = firstOf('\n', at, carriage);
        if (++lines % linesPerProgressReport == 0) reportLoadProgress();
        Words words(at, lineEnd);
        at = lineEnd + 1;
        std::string_view keyword;
        if (words.next(keyword) && !visit(keyword, words)) return;
    }
}

// A number as tinyobjloader reads one: a sign, digits with a decimal point, an exponent; read
// in double and then taken as a float, so that 1e39 is infinity. "inf" and "nan" are no
// numbers here, as there.
bool readNumber(std::string_view word, double& value) {
    const char* from = word.data();
    const char* const end = from + word.size();
    if (from < end && *from == '+') ++from;  // from_chars takes no plus sign
    const char* digits = from < end && *from == '-' ? from + 1 : from;
    if (digits == end || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
        return false;
    if (readPlainDecimal(from, end, value)) return true;
    std::from_chars_result read = std::from_chars(from, end, value);
    if (read.ec == std::errc::result_out_of_range) {
        // Too large (infinity) or too small (0) for a double: strtod says which.
        value = std::strtod(std::string(from, end).c_str(), nullptr);
        return true;
    }
    return read.ec == std::errc();
}

float numberOr(Words& words, float otherwise, bool* found = nullptr) {
    std::string_view word;
    double value = 0.0;
    bool read = words.next(word) && readNumber(word, value);
    if (found) *found = read;
    return read ? static_cast<float>(value) : otherwise;
}

// The integer from_chars reads at `from` (an optional '-', then digits, up to the first other
// character), read here where it has at most 18 digits, which no long long overflows; false,
// leaving the rest to from_chars, where it has more.
bool readShortInteger(const char* from, const char* end, long long& value) {
    constexpr int mostDigits = 18;
    const bool negative = from < end && *from == '-';
    if (negative) ++from;
    long long magnitude = 0;
    int digits = 0;
    for (; from < end && static_cast<unsigned>(*from - '0') < 10u; ++from, ++digits) {
        if (digits == mostDigits) return false;
        magnitude = 10 * magnitude + (*from - '0');
    }
    if (digits == 0) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// An index as a file writes one: from 1 up, or from -1 back from the last entry read so far
// (`count` of them). Gives the entry's number from 0, or -1 for 0, a word that is no number
// and an entry before the first.
std::int32_t indexOf(std::string_view word, std::size_t count) {
    const char* from = word.data();
    const char* const end = from + word.size();
    if (from < end && *from == '+') ++from;
    long long value = 0;
    if (!readShortInteger(from, end, value)) {
        std::from_chars_result read = std::from_chars(from, end, value);
        if (read.ec != std::errc()) return -1;
    }
    if (value == 0) return -1;
    long long index = value > 0 ? value - 1 : static_cast<long long>(count) + value;
    if (index < 0 || index > INT32_MAX) return -1;
    return static_cast<std::int32_t>(index);
}

std::uint8_t colourByte(tinyobj::real_t value) {
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255));
}

// ---- Counting ------------------------------------------------------------------------------

// What one quick pass over the text finds: how much each kind of statement will build.
struct TextCounts {
    std::size_t vertices = 0;
    std::size_t colouredVertices = 0;  // with the three colour numbers after x y z
    std::size_t texCoords = 0;
    std::size_t normals = 0;
    std::size_t triangleCorners = 0;  // 3 (n - 2) for a face of n corners
    std::size_t lineCorners = 0;      // 2 (n - 1) for a line through n points
    std::size_t pointCorners = 0;
    bool polygons = false;  // some face has more than three corners
    std::size_t hugeFaces = 0;
    std::size_t mostCorners = 0;
};

TextCounts countStatements(std::string_view text) {
    TextCounts counts;
    forEachStatement(text, [&](std::string_view keyword, Words& words) {
        if (keyword == "v") {
            ++counts.vertices;
            if (wordCount(words) >= 6) ++counts.colouredVertices;
        } else if (keyword == "vt") {
            ++counts.texCoords;
        } else if (keyword == "vn") {
            ++counts.normals;
        } else if (keyword == "f") {
            std::size_t corners = wordCount(words);
            if (corners > maxFaceCorners) {
                ++counts.hugeFaces;
                counts.mostCorners = std::max(counts.mostCorners, corners);
            } else if (corners >= 3) {
                counts.triangleCorners += 3 * (corners - 2);
                counts.polygons = counts.polygons || corners > 3;
            }
        } else if (keyword == "l") {
            std::size_t corners = wordCount(words);
            if (corners >= 2) counts.lineCorners += 2 * (corners - 1);
        } else if (keyword == "p") {
            counts.pointCorners += wordCount(words);
        }
        return true;
    });
    return counts;
}

// A corner as a statement names it: its position, texture coordinate and normal by number
// from 0, -1 where it names none.
struct ObjCorner {
    std::int32_t position = -1;
    std::int32_t texCoord = -1;
    std::int32_t normal = -1;
};

// The most memory the load takes at once, from the counts: while the parts are built, the
// statements read (vertices, corners) with the computed normals, the file's normals made unit
// length and the parts' arrays; before them, the statements with what deciding whether the
// triangles close up takes (numbers for every corner and edge, and the positions' table). The
// text itself is the caller's.
std::uint64_t memoryEstimate(const TextCounts& c) {
    const std::uint64_t triangles = c.triangleCorners / 3;
    const std::uint64_t corners = c.triangleCorners + c.lineCorners + c.pointCorners;
    const bool colours = c.vertices > 0 && c.colouredVertices == c.vertices;
    const std::uint64_t read = c.vertices * (sizeof(Vector3) + (colours ? 3 : 0)) +
                               c.texCoords * sizeof(Vector2) + c.normals * sizeof(Vector3) +
                               corners * sizeof(ObjCorner) +
                               (c.polygons ? c.triangleCorners * sizeof(GLboolean) : 0);
    const std::uint64_t normals = triangles * sizeof(MeshFace) + 2 * c.vertices * sizeof(Vector3) +
                                  c.normals * sizeof(Vector3);
    const std::uint64_t built =
        corners * (2 * sizeof(Vector3) + (c.texCoords > 0 ? sizeof(Vector2) : 0) +
                   (colours ? 2 * sizeof(ByteColour) : 0)) +
        (c.polygons ? c.triangleCorners * sizeof(GLboolean) : 0);
    // Two numbers a corner, and for every position its number, its place in the order they
    // are numbered, the edges' counts and the position table's slots (16 bytes, at most four
    // for each position).
    const std::uint64_t closing = c.triangleCorners * 2 * sizeof(std::uint32_t) +
                                  c.vertices * (4 * sizeof(std::uint32_t) + 4 * 16);
    return std::max(read + normals + built, read + closing);
}

// Appends to an array whose room was counted when it was reserved at the size the counts
// foresee; room beyond that (for the points cuts add) is counted as it is taken, a quarter more
// at a time. False, and nothing appended, once the model's memory is spent.
template <typename T>
bool append(std::vector<T>& array, const T& value) {
    if (array.size() == array.capacity()) {
        const std::size_t more = std::max<std::size_t>(array.capacity() / 4, 1024);
        if (!countModelMemory(more * sizeof(T))) return false;
        array.reserve(array.capacity() + more);
    }
    array.push_back(value);
    return true;
}

// ---- Reading -------------------------------------------------------------------------------

// A stretch of a corner array, from `first` to the next run's first, drawn by one part.
struct PartRun {
    std::size_t first;
    std::size_t part;
};

// What the statements of a file give: its vertex data, and the corners of its triangles,
// lines and points in the order of the file, each array in runs of one part.
struct ObjStatements {
    std::vector<Vector3> positions;   // the file's, then the points the cuts add
    std::vector<ByteColour> colours;  // one per position when every vertex has one; else none
    std::vector<Vector3> normals;
    std::vector<Vector2> texCoords;
    std::vector<ObjCorner> triangles;  // three a triangle
    std::vector<GLboolean> outline;    // one a triangle corner, or none while every edge is
    std::vector<ObjCorner> lines;      // two a line
    std::vector<ObjCorner> points;
    std::vector<PartRun> triangleRuns, lineRuns, pointRuns;
    std::vector<int> partMaterials;  // the material of each part (-1: none), in order of use
};

// Reads the statements the model draws from (v, vt, vn, f, l, p, usemtl, mtllib); the others
// (groups, objects, smoothing, curves) change nothing drawn and are passed over.
class ObjReader {
  public:
    ObjReader(const TextCounts& counts, ObjLibraryReader& libraryReader, ObjStatements& into,
              std::vector<tinyobj::material_t>& materialsRead)
        : libraries(libraryReader), out(into), materials(materialsRead) {
        out.positions.reserve(counts.vertices);
        if (counts.vertices > 0 && counts.colouredVertices == counts.vertices)
            out.colours.reserve(counts.vertices);
        out.texCoords.reserve(counts.texCoords);
        out.normals.reserve(counts.normals);
        out.triangles.reserve(counts.triangleCorners);
        if (counts.polygons) out.outline.reserve(counts.triangleCorners);
        out.lines.reserve(counts.lineCorners);
        out.points.reserve(counts.pointCorners);
    }

    // False when the model's memory ran out on the way.
    bool read(std::string_view text) {
        bool withinMemory = true;
        forEachStatement(text, [&](std::string_view keyword, Words& words) {
            withinMemory = readStatement(keyword, words);
            return withinMemory;
        });
        if (!withinMemory || !readWaitingFaces()) return false;
        countUnknownPoints();
        return true;
    }

    std::string notes() const {
        std::string all = libraryNotes;
        auto add = [&](std::size_t count, const char* one, const char* many, const char* what) {
            if (count == 0) return;
            if (!all.empty()) all += "; ";
            all += "left out " + std::to_string(count) + (count == 1 ? one : many) + what;
        };
        add(unknownCorners, " face", " faces", " naming a vertex the file does not have");
        add(unknownPoints, " line or point", " lines or points",
            " naming a vertex the file does not have");
        for (const std::string& name : unknownMaterials)
            all += (all.empty() ? "" : "; ") + ("material \"" + name + "\" not found");
        return all;
    }

  private:
    bool readStatement(std::string_view keyword, Words& words) {
        if (keyword == "v") return readVertex(words);
        if (keyword == "vt") {
            const float u = numberOr(words, 0.0f);
            return append(out.texCoords, Vector2{u, numberOr(words, 0.0f)});
        }
        if (keyword == "vn") {
            const float x = numberOr(words, 0.0f), y = numberOr(words, 0.0f);
            return append(out.normals, Vector3{x, y, numberOr(words, 0.0f)});
        }
        if (keyword == "f") return readFace(words);
        if (keyword == "l") return readLine(words);
        if (keyword == "p") return readPoints(words);
        if (keyword == "usemtl") useMaterial(std::string(words.rest()));
        if (keyword == "mtllib") readLibraries(words);
        return true;
    }

    // "v x y z", or "v x y z r g b" with a colour; the colours are kept only when every vertex
    // has one.
    bool readVertex(Words& words) {
        const float x = numberOr(words, 0.0f), y = numberOr(words, 0.0f);
        const float z = numberOr(words, 0.0f);
        bool r = false, g = false, b = false;
        const float red = numberOr(words, 1.0f, &r), green = numberOr(words, 1.0f, &g);
        const float blue = numberOr(words, 1.0f, &b);
        coloured = coloured && r && g && b;
        if (!coloured) {
            out.colours = {};
        } else if (!append(out.colours,
                           ByteColour{colourByte(red), colourByte(green), colourByte(blue)})) {
            return false;
        }
        return append(out.positions, Vector3{x, y, z});
    }

    // "v", "v/t", "v//n" or "v/t/n". False when it names no position.
    bool readCorner(std::string_view word, ObjCorner& corner) const {
        std::string_view part[3];
        // The slashes are looked for a character at a time: the words are short.
        for (std::string_view& p : part) {
            std::size_t slash = 0;
            while (slash < word.size() && word[slash] != '/') ++slash;
            p = word.substr(0, slash);
            if (slash == word.size()) break;
            word.remove_prefix(slash + 1);
        }
        corner.position = indexOf(part[0], out.positions.size());
        corner.texCoord = part[1].empty() ? -1 : indexOf(part[1], out.texCoords.size());
        corner.normal = part[2].empty() ? -1 : indexOf(part[2], out.normals.size());
        return corner.position >= 0;
    }

    // A face is cut as it is read; one that names a position still to come (which a few
    // exporters write) waits for the end of the file.
    bool readFace(Words& words) {
        face.clear();
        bool waits = false;
        std::string_view word;
        while (words.next(word)) {
            ObjCorner corner;
            if (!readCorner(word, corner)) {
                ++unknownCorners;
                return true;
            }
            waits = waits || static_cast<std::size_t>(corner.position) >= out.positions.size();
            if (face.size() == maxFaceCorners) return true;  // said when counted
            face.push_back(corner);
        }
        if (face.size() < 3 || repeatsFaceBefore(face, currentPart())) return true;
        if (!waits) return cutFace(face, currentPart());
        waitingFaces.push_back({waitingCorners.size(), face.size(), currentPart()});
        for (const ObjCorner& corner : face)
            if (!append(waitingCorners, corner)) return false;
        return true;
    }

    // A face that repeats the face before it in the same part, corner for corner (from any
    // corner on), draws nothing new; drawn again, it would only add its colour twice in the
    // additive pass. A file of one triangle written three million times is one triangle.
    bool repeatsFaceBefore(const std::vector<ObjCorner>& corners, std::size_t part) {
        const std::size_t n = corners.size();
        bool same = part == previousPart && n == previousFace.size();
        if (same) {
            const auto start =
                std::find(previousFace.begin(), previousFace.end(), corners[0].position);
            const std::size_t shift = static_cast<std::size_t>(start - previousFace.begin());
            for (std::size_t i = 0; same && i < n; ++i)
                same = shift < n && previousFace[(shift + i) % n] == corners[i].position;
        }
        if (same) return true;
        previousPart = part;
        previousFace.resize(n);
        for (std::size_t i = 0; i < n; ++i) previousFace[i] = corners[i].position;
        return false;
    }

    bool readWaitingFaces() {
        for (const WaitingFace& waiting : waitingFaces) {
            face.assign(waitingCorners.begin() + static_cast<std::ptrdiff_t>(waiting.first),
                        waitingCorners.begin() +
                            static_cast<std::ptrdiff_t>(waiting.first + waiting.count));
            const bool known = std::all_of(face.begin(), face.end(), [&](const ObjCorner& c) {
                return static_cast<std::size_t>(c.position) < out.positions.size();
            });
            if (!known) {
                ++unknownCorners;
                continue;
            }
            if (!cutFace(face, waiting.part)) return false;
        }
        return true;
    }

    // Lines and points are drawn from what the whole file gives; those naming a vertex it does
    // not have are left out when the parts are built, and told here.
    void countUnknownPoints() {
        auto unknown = [&](const ObjCorner& c) {
            return static_cast<std::size_t>(c.position) >= out.positions.size();
        };
        for (std::size_t i = 0; i + 1 < out.lines.size(); i += 2)
            unknownPoints += unknown(out.lines[i]) || unknown(out.lines[i + 1]);
        for (const ObjCorner& c : out.points) unknownPoints += unknown(c);
    }

    // The cut's triangles become corners of the part; a point the cut adds where the outline
    // crosses itself becomes a vertex of its own.
    bool cutFace(const std::vector<ObjCorner>& corners, std::size_t part) {
        facePositions.resize(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i)
            facePositions[i] = out.positions[corners[i].position];
        cutter.cut(facePositions.data(), facePositions.size());
        if (cutter.triangles.empty()) return true;
        addedCorners.clear();
        for (const AddedCutPoint& point : cutter.added) {
            ObjCorner added;
            if (!addPoint(point, corners, added)) return false;
            addedCorners.push_back(added);
        }
        startRun(out.triangleRuns, out.triangles.size(), part);
        for (std::size_t i = 0; i < cutter.triangles.size(); ++i) {
            const std::uint32_t c = cutter.triangles[i];
            if (!append(out.triangles,
                        c < corners.size() ? corners[c] : addedCorners[c - corners.size()]))
                return false;
            if (!addOutlineFlag(cutter.outline[i])) return false;
        }
        if (++facesCut % trianglesPerProgressReport == 0) reportLoadProgress();
        return true;
    }

    // The edge flags are kept only once some edge is a cut: a file of triangles needs none.
    // Their room was reserved with the triangles' when the counts found polygons.
    bool addOutlineFlag(GLboolean flag) {
        if (out.outline.empty() && flag == GL_TRUE) return true;
        if (out.outline.empty()) {
            const std::size_t earlier = out.triangles.size() - 1;
            if (out.outline.capacity() < earlier &&
                !countModelMemory((earlier - out.outline.capacity()) * sizeof(GLboolean)))
                return false;
            out.outline.assign(earlier, GL_TRUE);
        }
        return append(out.outline, flag);
    }

    // The point's normal, texture coordinate and colour are its corners' mixed by the cut's
    // weights, where every corner it mixes has one.
    bool addPoint(const AddedCutPoint& point, const std::vector<ObjCorner>& corners,
                  ObjCorner& added) {
        Vector3 normal, colour;
        Vector2 uv;
        bool normals = true, texCoords = true;
        for (int i = 0; i < 4; ++i) {
            if (point.weights[i] == 0.0f) continue;
            const float w = point.weights[i];
            const std::uint32_t from = point.from[i];
            const ObjCorner& c =
                from < corners.size() ? corners[from] : addedCorners[from - corners.size()];
            normals =
                normals && c.normal >= 0 && static_cast<std::size_t>(c.normal) < out.normals.size();
            texCoords = texCoords && c.texCoord >= 0 &&
                        static_cast<std::size_t>(c.texCoord) < out.texCoords.size();
            if (normals) normal = normal + out.normals[c.normal] * w;
            if (texCoords)
                uv = {uv.u + out.texCoords[c.texCoord].u * w,
                      uv.v + out.texCoords[c.texCoord].v * w};
            if (!out.colours.empty()) {
                const ByteColour& b = out.colours[c.position];
                colour = colour + Vector3{float(b[0]), float(b[1]), float(b[2])} * w;
            }
        }
        added.position = static_cast<std::int32_t>(out.positions.size());
        if (!append(out.positions, point.position)) return false;
        if (!out.colours.empty()) {
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
            };
            if (!append(out.colours, ByteColour{byte(colour.x), byte(colour.y), byte(colour.z)}))
                return false;
        }
        if (normals) {
            added.normal = static_cast<std::int32_t>(out.normals.size());
            if (!append(out.normals, normal)) return false;
        }
        if (texCoords) {
            added.texCoord = static_cast<std::int32_t>(out.texCoords.size());
            if (!append(out.texCoords, uv)) return false;
        }
        return true;
    }

    // "l a b c ..." is a line from a to b to c: drawn as the segments a-b, b-c.
    bool readLine(Words& words) {
        ObjCorner previous;
        bool first = true;
        std::string_view word;
        while (words.next(word)) {
            ObjCorner corner;
            if (!readCorner(word, corner)) {
                ++unknownPoints;
                first = true;
                continue;
            }
            if (!first) {
                startRun(out.lineRuns, out.lines.size(), currentPart());
                if (!append(out.lines, previous) || !append(out.lines, corner)) return false;
            }
            previous = corner;
            first = false;
        }
        return true;
    }

    bool readPoints(Words& words) {
        std::string_view word;
        while (words.next(word)) {
            ObjCorner corner;
            if (!readCorner(word, corner)) {
                ++unknownPoints;
                continue;
            }
            startRun(out.pointRuns, out.points.size(), currentPart());
            if (!append(out.points, corner)) return false;
        }
        return true;
    }

    // A material is named by the rest of its line, as the library names it; a name the
    // libraries read so far do not hold draws as no material does.
    void useMaterial(const std::string& name) {
        auto found = materialByName.find(name);
        material = found == materialByName.end() ? -1 : found->second;
        if (found == materialByName.end() && !name.empty() &&
            unknownMaterials.size() < maxNamesInNotes)
            unknownMaterials.insert(name);
    }

    // Every library a mtllib line names is read once, when the line is met.
    void readLibraries(Words& words) {
        std::string_view word;
        while (words.next(word)) {
            std::string name(word);
            if (!librariesRead.insert(name).second) continue;
            const std::size_t before = materials.size();
            std::map<std::string, int> names;
            std::string warning, error;
            libraries(name, &materials, &names, &warning, &error);
            for (std::size_t i = before; i < materials.size(); ++i)
                materialByName.emplace(withoutEndSpaces(materials[i].name), static_cast<int>(i));
            for (std::string text : {warning, error}) {
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
                std::replace(text.begin(), text.end(), '\n', ';');
                if (!text.empty()) libraryNotes += (libraryNotes.empty() ? "" : "; ") + text;
            }
        }
    }

    // The part the statements draw into now, made at its material's first use.
    std::size_t currentPart() {
        if (material == lastMaterial) return lastPart;
        auto [found, added] = partOfMaterial.try_emplace(material, out.partMaterials.size());
        if (added) out.partMaterials.push_back(material);
        lastMaterial = material;
        lastPart = found->second;
        return lastPart;
    }

    static void startRun(std::vector<PartRun>& runs, std::size_t first, std::size_t part) {
        if (runs.empty() || runs.back().part != part) runs.push_back({first, part});
    }

    struct WaitingFace {
        std::size_t first, count, part;
    };
    static constexpr std::size_t maxNamesInNotes = 8;

    ObjLibraryReader& libraries;
    ObjStatements& out;
    std::vector<tinyobj::material_t>& materials;
    std::map<std::string, int> materialByName;  // by the name without its ends' white space
    std::set<std::string> librariesRead;
    std::unordered_map<int, std::size_t> partOfMaterial;
    // The part of the material used last, which the faces after it mostly use again.
    int lastMaterial = INT32_MIN;
    std::size_t lastPart = 0;
    int material = -1;
    bool coloured = true;  // every vertex so far has a colour
    std::vector<ObjCorner> face;
    std::vector<std::int32_t> previousFace;  // the positions of the face read before
    std::size_t previousPart = SIZE_MAX;
    std::vector<Vector3> facePositions;
    std::vector<ObjCorner> addedCorners;
    PolygonCutter cutter;
    std::size_t facesCut = 0;
    std::vector<WaitingFace> waitingFaces;
    std::vector<ObjCorner> waitingCorners;
    std::size_t unknownCorners = 0;
    std::size_t unknownPoints = 0;
    std::set<std::string> unknownMaterials;
    std::string libraryNotes;
};

// ---- Building ------------------------------------------------------------------------------

// The normal at every position from the triangles around it, for corners the file gives no
// normal.
std::vector<Vector3> computedNormals(const ObjStatements& read) {
    std::vector<MeshFace> faces;
    faces.reserve(read.triangles.size() / 3);
    for (std::size_t i = 0; i + 2 < read.triangles.size(); i += 3)
        faces.push_back({{read.triangles[i].position, read.triangles[i + 1].position,
                          read.triangles[i + 2].position}});
    return areaWeightedVertexNormals(read.positions, faces);
}

// An index counts only when it names an entry of the list.
template <typename T>
bool names(std::int32_t index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

class ObjBuilder {
  public:
    ObjBuilder(const ObjStatements& statements, const std::vector<tinyobj::material_t>& library,
               const std::set<std::string>& withoutKd, std::vector<ObjPart>& into)
        : read(statements), materials(library), withoutDiffuse(withoutKd), parts(into) {}

    // Builds the parts; their materials' texture names are given back, for the textures to
    // load once the statements are gone (loadPartTextures).
    std::vector<std::string> build() {
        // The normals are computed only where some corner needs one: a file that gives every
        // triangle corner its normal (and has no lines or points) needs none.
        if (needsComputedNormals()) computed = computedNormals(read);
        unitNormals.resize(read.normals.size());
        std::transform(read.normals.begin(), read.normals.end(), unitNormals.begin(), unitOrZero);
        std::vector<Extent> extents(read.partMaterials.size());
        for (Kind kind : {triangles, lines, points}) measure(kind, extents);
        for (std::size_t i = 0; i < extents.size(); ++i) {
            if (extents[i].corners() == 0) continue;
            extents[i].part = parts.size();
            addPart(read.partMaterials[i], extents[i]);
        }
        for (Kind kind : {triangles, lines, points}) fill(kind, extents);
        return std::move(textureNames);
    }

  private:
    enum Kind { triangles, lines, points };

    // How many corners of each kind a part draws, whether any has a texture coordinate or an
    // edge that is a cut, and how many of each kind are in place.
    struct Extent {
        std::array<std::size_t, 3> count = {0, 0, 0};
        bool texCoords = false, cuts = false;
        std::size_t part = 0;  // its place in `parts`
        std::array<std::size_t, 3> filled = {0, 0, 0};
        std::size_t corners() const { return count[0] + count[1] + count[2]; }
    };

    // Whether a triangle takes the file's normals: only when all three corners have one, so
    // that its shading never mixes given and computed normals.
    bool hasFileNormals(std::size_t first) const {
        const std::vector<ObjCorner>& t = read.triangles;
        return names(t[first].normal, read.normals) && names(t[first + 1].normal, read.normals) &&
               names(t[first + 2].normal, read.normals);
    }
    bool needsComputedNormals() const {
        if (!read.lines.empty() || !read.points.empty()) return true;
        for (std::size_t i = 0; i + 2 < read.triangles.size(); i += 3)
            if (!hasFileNormals(i)) return true;
        return false;
    }

    const std::vector<ObjCorner>& cornersOf(Kind kind) const {
        return kind == triangles ? read.triangles : kind == lines ? read.lines : read.points;
    }

    // A line or point naming no position the file has is left out; so is a line of no length.
    // The triangles' corners were known when they were cut.
    bool drawn(Kind kind, std::size_t i) const {
        const std::vector<ObjCorner>& corners = cornersOf(kind);
        if (kind == triangles) return true;
        if (!names(corners[i].position, read.positions)) return false;
        if (kind == points) return true;
        const std::size_t other = i % 2 == 0 ? i + 1 : i - 1;
        if (!names(corners[other].position, read.positions)) return false;
        const Vector3& a = read.positions[corners[i].position];
        const Vector3& b = read.positions[corners[other].position];
        return a.x != b.x || a.y != b.y || a.z != b.z;
    }

    // Calls visit(corner, its part's entry in the statements) for every corner of a kind.
    template <typename Visit>
    void forEachCorner(Kind kind, Visit visit) const {
        const std::vector<PartRun>& runs = kind == triangles ? read.triangleRuns
                                           : kind == lines   ? read.lineRuns
                                                             : read.pointRuns;
        const std::size_t size = cornersOf(kind).size();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const std::size_t end = r + 1 < runs.size() ? runs[r + 1].first : size;
            for (std::size_t i = runs[r].first; i < end; ++i) {
                if (i % (3 * trianglesPerProgressReport) == 0) reportLoadProgress();
                if (drawn(kind, i)) visit(i, runs[r].part);
            }
        }
    }

    void measure(Kind kind, std::vector<Extent>& extents) const {
        const std::vector<ObjCorner>& corners = cornersOf(kind);
        forEachCorner(kind, [&](std::size_t i, std::size_t part) {
            Extent& e = extents[part];
            ++e.count[kind];
            e.texCoords = e.texCoords || names(corners[i].texCoord, read.texCoords);
            e.cuts = e.cuts ||
                     (kind == triangles && !read.outline.empty() && read.outline[i] == GL_FALSE);
        });
    }

    // A part's arrays are made at their size, once.
    void addPart(int material, const Extent& extent) {
        ObjPart& part = partFor(material);
        const std::size_t corners = extent.corners();
        part.positions.resize(corners);
        part.normals.resize(corners);
        if (extent.texCoords) part.texCoords.resize(corners);
        if (!read.colours.empty()) part.colours.resize(corners);
        if (extent.cuts) part.edgeFlags.assign(extent.count[triangles], GL_TRUE);
        part.lineCorners = extent.count[lines];
        part.pointCorners = extent.count[points];
    }

    // Puts the corners of one kind into their parts, after the kinds before it. The file's
    // normals are made unit length, as the fixed-function lighting expects them. Texture
    // coordinates are kept per part: once any corner has one, every corner of the part gets one,
    // (0, 0) where the file gives none.
    void fill(Kind kind, std::vector<Extent>& extents) {
        const std::vector<ObjCorner>& corners = cornersOf(kind);
        forEachCorner(kind, [&](std::size_t i, std::size_t p) {
            Extent& e = extents[p];
            ObjPart& part = parts[e.part];
            std::size_t at = e.filled[kind]++;
            for (int before = 0; before < kind; ++before) at += e.count[before];
            const ObjCorner& c = corners[i];
            part.positions[at] = read.positions[c.position];
            bool fileNormals = false;
            if (kind == triangles) {
                fileNormals = hasFileNormals(i - i % 3);
                if (!part.edgeFlags.empty()) part.edgeFlags[at] = read.outline[i];
            }
            part.normals[at] = fileNormals ? unitNormals[c.normal] : computed[c.position];
            if (!part.texCoords.empty() && names(c.texCoord, read.texCoords))
                part.texCoords[at] = read.texCoords[c.texCoord];
            if (!part.colours.empty()) part.colours[at] = read.colours[c.position];
        });
    }

    // Parts are made in the order their materials are first used; a number outside the
    // library (-1: none) draws as no material does, in white.
    ObjPart& partFor(int material) {
        ObjPart& part = parts.emplace_back();
        textureNames.emplace_back();
        if (material >= 0 && static_cast<std::size_t>(material) < materials.size()) {
            const tinyobj::material_t& m = materials[material];
            part.hasMaterial = true;
            part.hasDiffuse = withoutDiffuse.count(withoutEndSpaces(m.name)) == 0;
            part.colour = {colourByte(m.diffuse[0]), colourByte(m.diffuse[1]),
                           colourByte(m.diffuse[2])};
            textureNames.back() = m.diffuse_texname;
        }
        return part;
    }

    const ObjStatements& read;
    const std::vector<tinyobj::material_t>& materials;
    const std::set<std::string>& withoutDiffuse;
    std::vector<ObjPart>& parts;
    std::vector<Vector3> computed;          // one a position, where some corner needs them
    std::vector<Vector3> unitNormals;       // the file's normals, made unit length
    std::vector<std::string> textureNames;  // of each part's material, empty when none
};

// The map_Kd name goes to the texture loader as the 3DS map names do. A texture that does not
// load is not a failure of the model (the loader has shown its message): the faces are drawn
// in the material's colour. A user's model has its own search.
void loadPartTextures(std::vector<ObjPart>& parts, const std::vector<std::string>& names,
                      ModelTextureSearch* search) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (names[i].empty()) continue;
        if (search)
            search->load(names[i].c_str(), &parts[i].texture);
        else
            loadModelTexture(names[i].c_str(), &parts[i].texture);
    }
}

}  // namespace

// The names of the materials a library gives no Kd line, taken as the OBJ's usemtl lines are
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
            current = withoutEndSpaces(token.substr(7));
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

}  // namespace

ObjModel::ObjModel(const char* path) {
    readFile(path);
}

ObjModel::ObjModel(std::string_view text, const char* path, ModelTextureSearch& search)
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
    readBeside(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
        path);
}

// The material libraries the text names are looked for beside the file.
void ObjModel::readBeside(std::string_view text, const char* path) {
    std::string name(path);
    std::size_t slash = name.find_last_of('/');
    LibraryBesideModel libraries(slash == std::string::npos ? "" : name.substr(0, slash + 1));
    read(text, libraries, path);
}

ObjModel::ObjModel(const std::string& objText, const std::string& materialText, const char* path) {
    LibraryText libraries(materialText);
    read(objText, libraries, path);
}

namespace {

// Whether two corners are equal in every array the part is drawn from, byte for byte.
bool sameCorner(const ObjPart& part, std::size_t a, std::size_t b) {
    const auto same = [](const auto& x, const auto& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    return same(part.positions[a], part.positions[b]) && same(part.normals[a], part.normals[b]) &&
           (part.texCoords.empty() || same(part.texCoords[a], part.texCoords[b])) &&
           (part.colours.empty() || same(part.colours[a], part.colours[b]));
}

// Each triangle corner takes the number of an equal corner among the two triangles before it:
// the second triangle of a four-cornered face shares the two corners along its cut with the
// first, and a face shares the edge it has with the face before it in the file, as exporters
// write a mesh's faces row by row. Equal corners draw exactly alike, so the picture is the
// same; only a filled triangle is drawn by index (edge flags, which differ between equal
// corners, count in outline only).
void shareTriangleCorners(ObjPart& part) {
    const std::size_t corners = part.triangleCorners();
    if (corners == 0 || !spareModelMemory(corners * sizeof(GLuint))) return;
    part.triangleIndices.resize(corners);
    constexpr std::size_t lookBack = 6;  // the corners of the two triangles before
    for (std::size_t i = 0; i < corners; ++i) {
        if (i % (3 * trianglesPerProgressReport) == 0) reportLoadProgress();
        GLuint number = static_cast<GLuint>(i);
        const std::size_t first = i - i % 3;  // of its own triangle
        const std::size_t from = first > lookBack ? first - lookBack : 0;
        for (std::size_t back = first; back-- > from;) {
            if (sameCorner(part, back, i)) {
                number = part.triangleIndices[back];
                break;
            }
        }
        part.triangleIndices[i] = number;
    }
}

}  // namespace

// What the reader could not use (a material library that is missing, a material name it does
// not hold, a face naming a vertex the file lacks) goes to standard error; the model is drawn
// without it. A file that would take more than the model's memory budget is not read at all:
// the count says so, and the caller refuses the model.
void ObjModel::read(std::string_view text, ObjLibraryReader& libraries, const char* path) {
    const TextCounts counts = countStatements(text);
    if (counts.hugeFaces > 0)
        reportFileNote(path, "left out " + std::to_string(counts.hugeFaces) +
                                 (counts.hugeFaces == 1 ? " face" : " faces") + " of more than " +
                                 std::to_string(maxFaceCorners) + " corners (the largest has " +
                                 std::to_string(counts.mostCorners) + ")");
    if (!countModelMemory(memoryEstimate(counts))) return;
    std::vector<std::string> textureNames;
    {
        ObjStatements statements;
        std::vector<tinyobj::material_t> materials;
        ObjReader reader(counts, libraries, statements, materials);
        const bool read = reader.read(text);
        const std::string notes = reader.notes();
        if (!notes.empty()) reportFileNote(path, notes);
        if (!read) return;
        // Every triangle read is drawn, in the parts of their materials: closedness, which the
        // order does not change, is told from the positions' numbers, before the parts take
        // their room.
        std::vector<std::uint32_t> corners(statements.triangles.size());
        for (std::size_t i = 0; i < corners.size(); ++i)
            corners[i] = static_cast<std::uint32_t>(statements.triangles[i].position);
        surface.closed = isClosedSurface(statements.positions, std::move(corners));
        textureNames = ObjBuilder(statements, materials, libraries.withoutDiffuse, parts).build();
    }
    // Once the statements are gone, so that their room is free again: the shared corners'
    // numbers, then the textures, which stay the last to count against the model's memory.
    for (ObjPart& part : parts) shareTriangleCorners(part);
    loadPartTextures(parts, textureNames, userTextures);
    surface.facesInward = surface.closed && facesLookInward(*this);
    if (parts.empty()) reportFileNote(path, "holds no face; the model is empty");
}

// Parts whose materials name one file share its texture, which is deleted once.
ObjModel::~ObjModel() {
    std::vector<GLuint> textures;
    for (const ObjPart& part : parts) textures.push_back(part.texture);
    deleteTexturesOnce(std::move(textures));
}

std::size_t ObjModel::triangleCount() const {
    std::size_t count = 0;
    for (const ObjPart& part : parts) count += part.triangleCorners() / 3;
    return count;
}
