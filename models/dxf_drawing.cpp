// Drawing a DxfModel: each layer's faces from arrays made once after reading, in one draw a
// layer, with the texture state the drawing mode asks for. A user's model has its faces cut so
// that each keeps its outline, which wireframe shows without the cuts across it, and its lines
// drawn after the faces.
#include <GL/gl.h>

#include <algorithm>
#include <optional>

#include "core/vector_math.h"
#include "models/counted_arrays.h"
#include "models/drawing_mode.h"
#include "models/dxf_model.h"

namespace {

// The whole texture is stretched over every face: corner 1 at (0, 0), corner 2 at (1, 0),
// corner 3 at (1, 1), corner 4 at (0, 1).
constexpr GLfloat texCorner1[2] = {0.0f, 0.0f};
constexpr GLfloat texCorner2[2] = {1.0f, 0.0f};
constexpr GLfloat texCorner3[2] = {1.0f, 1.0f};
constexpr GLfloat texCorner4[2] = {0.0f, 1.0f};
const GLfloat* const texCorners[4] = {texCorner1, texCorner2, texCorner3, texCorner4};

// A user's lines are 2 pixels wide and its points 4 pixels across: a line one pixel wide all but
// vanishes under the projected image in an 800 x 600 window, and a dot must stand out from the
// lines that meet it.
constexpr GLfloat lineWidth = 2.0f;  // pixels
constexpr GLfloat dotSize = 4.0f;    // pixels

void setTextureState(const DxfLayer& layer, int mode) {
    if (layer.flag && mode != drawUntextured) {
        glEnable(GL_TEXTURE_2D);
        if (mode != drawCallerTexture) glBindTexture(GL_TEXTURE_2D, layer.texture);
        return;
    }
    // Untextured layers stay untextured in every mode, so the projected image does not fall
    // on them; a zero colour leaves the caller's colour in place.
    glDisable(GL_TEXTURE_2D);
    if (layer.colour[0] + layer.colour[1] + layer.colour[2] != 0.0f)
        glColor4fv(layer.colour.data());
}

// One face's part of its layer's arrays. The strip order 2, 1, 3, 4 splits the face along
// the diagonal from corner 1 to corner 3. Its two triangles are listed as GL takes a strip
// apart, the second one with its first two corners swapped (strip corners 3, 2, 4), so that
// they are drawn exactly as the strip drew them, in fill and in outline alike.
void appendFace(DxfLayer& layer, const DxfFace& face) {
    const GLuint first = static_cast<GLuint>(layer.drawPositions.size());
    const Vector3* order[] = {&face.corners[1], &face.corners[0], &face.corners[2],
                              &face.corners[3]};
    const GLfloat* texOrder[] = {texCorner2, texCorner1, texCorner3, texCorner4};
    for (int k = 0; k < 4; ++k) {
        layer.drawColours.push_back(face.colour);
        layer.drawPositions.push_back(*order[k]);
        layer.drawNormals.push_back(face.normal);
        layer.drawTexCoords.push_back({texOrder[k][0], texOrder[k][1]});
    }
    for (GLuint strip : {0u, 1u, 2u, 2u, 1u, 3u}) layer.drawIndices.push_back(first + strip);
}

// ---- A user's faces, cut to keep their outline ----

bool samePoint(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The corners of a face that are drawn, each one that differs from the corner before it, and
// for each whether the edge from it to the next drawn corner shows. Of a run of equal corners
// the first stays, with the edge that leaves the run: a 3DFACE written as a triangle (its
// fourth corner repeating its third) keeps corners 1, 2 and 3, and its fourth edge, back to
// corner 1, as their third.
struct Outline {
    int count = 0;
    std::array<int, 4> corners{};  // corner numbers, 0 to 3
    std::array<bool, 4> shown{};   // the edge from drawn corner i to drawn corner i + 1
};

Outline outlineOf(const DxfFace& face) {
    Outline outline;
    for (int k = 0; k < 4; ++k)
        if (!samePoint(face.corners[k], face.corners[(k + 3) % 4]))
            outline.corners[outline.count++] = k;
    for (int i = 0; i < outline.count; ++i) {
        int next = outline.corners[(i + 1) % outline.count];
        int into = (next + 3) % 4;  // the face's edge that ends at the next drawn corner
        outline.shown[i] = (face.hiddenEdges & (1u << into)) == 0;
    }
    return outline;
}

// Ear clipping of four corners on the face's best-fit plane comes down to choosing one of the
// two diagonals: 0 cuts from corner 1 to corner 3, 1 from corner 2 to corner 4. The cut runs
// from the corner where the outline turns the other way (the notch of a concave face), else
// from a corner where it runs straight on (so that neither piece lies along the outline), else
// from corner 1, as the shipped models are cut. A face that turns the other way at more than
// one corner crosses itself, or is too bent for one plane; no cut keeps its outline, and it
// takes the one from corner 1, drawing as much as that gives.
int diagonalOf(const std::array<Vector3, 4>& p) {
    const Vector3 plane = cross(p[2] - p[0], p[3] - p[1]);
    int notch = -1, notches = 0, straight = -1;
    for (int k = 0; k < 4; ++k) {
        float turn = dot(cross(p[k] - p[(k + 3) % 4], p[(k + 1) % 4] - p[k]), plane);
        if (turn < 0.0f) {
            notch = k;
            ++notches;
        } else if (turn == 0.0f && straight < 0) {
            straight = k;
        }
    }
    if (notches == 1) return notch % 2;
    if (notches == 0 && straight >= 0) return straight % 2;
    return 0;
}

// A triangle of a cut face: three drawn corners (numbers into the outline) and whether the edge
// from each to the next is shown. The corners run as the shipped models' strips run theirs.
struct CutTriangle {
    std::array<int, 3> at;
    std::array<bool, 3> shown;
};

// Its three corners go into the arrays, each with the edge flag of the edge it starts, and the
// number of the first is returned; none where the triangle has no area, and so draws nothing.
std::optional<GLuint> appendTriangleCorners(DxfLayer& layer, const DxfFace& face,
                                            const Outline& outline, const CutTriangle& t) {
    const int i = outline.corners[t.at[0]], j = outline.corners[t.at[1]],
              k = outline.corners[t.at[2]];
    const Vector3 &a = face.corners[i], &b = face.corners[j], &c = face.corners[k];
    const Vector3 area = cross(b - a, c - a);
    if (area.x == 0.0f && area.y == 0.0f && area.z == 0.0f) return std::nullopt;
    auto tex = [](int corner) { return Vector2{texCorners[corner][0], texCorners[corner][1]}; };
    auto flag = [](bool shown) { return static_cast<GLboolean>(shown ? GL_TRUE : GL_FALSE); };
    const GLuint first = static_cast<GLuint>(layer.drawPositions.size());
    layer.drawPositions.insert(layer.drawPositions.end(), {a, b, c});
    layer.drawNormals.insert(layer.drawNormals.end(), 3, face.normal);
    layer.drawTexCoords.insert(layer.drawTexCoords.end(), {tex(i), tex(j), tex(k)});
    layer.drawColours.insert(layer.drawColours.end(), 3, face.colour);
    layer.drawEdgeFlags.insert(layer.drawEdgeFlags.end(),
                               {flag(t.shown[0]), flag(t.shown[1]), flag(t.shown[2])});
    return first;
}

// A three-cornered outline is one triangle; a four-cornered one two, on either side of the cut,
// whose edge along the cut is not shown. Pieces without area are left out. Each triangle's
// corners stand in the arrays with their edge flags, which an outline is drawn from; a filled
// face is drawn by index, its second triangle taking the two corners along the cut from the
// first (equal but for the edge flags, which count in outline only), so that the face's four
// corners are each worked out once.
void appendCutFace(DxfLayer& layer, const DxfFace& face) {
    const Outline outline = outlineOf(face);
    const auto& shown = outline.shown;
    std::vector<GLuint>& indices = layer.drawIndices;
    if (outline.count == 3) {
        if (auto t = appendTriangleCorners(layer, face, outline,
                                           {{1, 0, 2}, {shown[0], shown[2], shown[1]}}))
            indices.insert(indices.end(), {*t, *t + 1, *t + 2});
        return;
    }
    if (outline.count != 4) return;
    const int d = diagonalOf(face.corners);
    const int e = d + 1, f = d + 2, g = (d + 3) % 4;
    const auto one =
        appendTriangleCorners(layer, face, outline, {{e, d, f}, {shown[d], false, shown[e]}});
    const auto two =
        appendTriangleCorners(layer, face, outline, {{f, d, g}, {false, shown[g], shown[f]}});
    if (one) indices.insert(indices.end(), {*one, *one + 1, *one + 2});
    if (two && one)
        indices.insert(indices.end(), {*one + 2, *one + 1, *two + 2});  // f and d from the first
    else if (two)
        indices.insert(indices.end(), {*two, *two + 1, *two + 2});
}

// Draws the layer's arrays as its faces' strips drew them. The strips set the current normal
// and texture coordinate to the last face's last corner; GL leaves both undefined after a
// draw from enabled arrays, so they are set back to that. A user's faces carry edge flags,
// which in the outline polygon mode leave out the edges along their cuts: outlined, its
// triangles are drawn from the arrays as they stand, each corner with its own flag, and the
// current flag is then set back to its initial true, which shows every edge.
void drawLayerArrays(const DxfLayer& layer) {
    const bool flagged = !layer.drawEdgeFlags.empty() && polygonsOutlined();
    glVertexPointer(3, GL_FLOAT, 0, layer.drawPositions.data());
    glNormalPointer(GL_FLOAT, 0, layer.drawNormals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, layer.drawTexCoords.data());
    if (flagged) {
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
        glEdgeFlagPointer(0, layer.drawEdgeFlags.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(layer.drawPositions.size()));
    } else {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(layer.drawIndices.size()),
                       GL_UNSIGNED_INT, layer.drawIndices.data());
    }
    if (flagged) {
        glDisableClientState(GL_EDGE_FLAG_ARRAY);
        glEdgeFlag(GL_TRUE);
    }
    glNormal3fv(&layer.drawNormals.back().x);
    glTexCoord2fv(texCorner4);
}

// A user's model: a textured layer under white, any other in its faces' colours, and every
// layer in white under the caller's image in mode 2. GL leaves the current colour undefined after a
// draw from an enabled colour array; it is set back to the last corner's.
void drawOwnColourLayer(const DxfLayer& layer, int mode, GLuint callerTexture) {
    bool white =
        setOwnColourState(layer.flag ? layer.texture : 0, neutralGrey, mode, callerTexture);
    if (!white) {
        const std::vector<ByteColour>& colours = layer.drawColours;
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.data());
        drawLayerArrays(layer);
        glDisableClientState(GL_COLOR_ARRAY);
        glColor3ub(colours.back()[0], colours.back()[1], colours.back()[2]);
        return;
    }
    drawLayerArrays(layer);
}

// ---- A user's lines ----

// Segments first, then dots, each end in its line's colour.
void appendLines(DxfLayer& layer) {
    for (const DxfLine& line : layer.lines) {
        if (samePoint(line.ends[0], line.ends[1])) continue;
        for (const Vector3& end : line.ends) {
            layer.linePositions.push_back(end);
            layer.lineColours.push_back(line.colour);
        }
    }
    layer.segmentEnds = layer.linePositions.size();
    for (const DxfLine& line : layer.lines) {
        if (!samePoint(line.ends[0], line.ends[1])) continue;
        layer.linePositions.push_back(line.ends[0]);
        layer.lineColours.push_back(line.colour);
    }
}

// A line has no side to turn to the light: it is lit as if it faced the viewer, with the normal
// that the modelview in force turns to eye space's +z. That is the third row of the modelview's
// rotation, for the rotations, moves and uniform scales the scene uses.
void faceTheViewer() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glNormal3f(m[2], m[6], m[10]);
}

// The lines of every layer, after all the faces, as untextured faces are drawn: in their
// colours, or in white under the caller's image in mode 2; with only the vertex and (for the
// colours) the colour arrays on. GL's line width and point size are given back afterwards, and
// the current colour set to the last end's, which GL leaves undefined after a draw from a
// colour array.
void drawOwnColourLines(const std::array<DxfLayer, dxfLayerSlots>& layers, int mode,
                        GLuint callerTexture) {
    if (std::all_of(layers.begin(), layers.end(),
                    [](const DxfLayer& layer) { return layer.linePositions.empty(); }))
        return;
    glPushAttrib(GL_LINE_BIT | GL_POINT_BIT);
    glLineWidth(lineWidth);
    glPointSize(dotSize);
    faceTheViewer();
    const bool white = setOwnColourState(0, neutralGrey, mode, callerTexture);
    if (!white) glEnableClientState(GL_COLOR_ARRAY);
    ByteColour last{};
    for (const DxfLayer& layer : layers) {
        if (layer.linePositions.empty()) continue;
        glVertexPointer(3, GL_FLOAT, 0, layer.linePositions.data());
        if (!white) glColorPointer(3, GL_UNSIGNED_BYTE, 0, layer.lineColours.data());
        const GLsizei ends = static_cast<GLsizei>(layer.segmentEnds);
        const GLsizei all = static_cast<GLsizei>(layer.linePositions.size());
        if (ends > 0) glDrawArrays(GL_LINES, 0, ends);
        if (all > ends) glDrawArrays(GL_POINTS, ends, all - ends);
        last = layer.lineColours.back();
    }
    if (!white) {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor3ub(last[0], last[1], last[2]);
    }
    glPopAttrib();
}

// Room in the drawing arrays for the layer's faces and lines, counted against the model's
// memory budget: four corners and six indices a face as the shipped models are drawn, six
// corners with their edge flags a face of a user's model (at most two triangles), two ends a
// line.
bool reserveArrays(DxfLayer& layer, bool cut) {
    const std::size_t faces = layer.faces.size();
    const std::size_t corners = faces * (cut ? 6 : 4);
    const std::size_t ends = layer.lines.size() * 2;
    return reserveCounted(layer.drawPositions, corners) &&
           reserveCounted(layer.drawNormals, corners) &&
           reserveCounted(layer.drawTexCoords, corners) &&
           reserveCounted(layer.drawIndices, faces * 6) &&
           reserveCounted(layer.drawColours, corners) &&
           reserveCounted(layer.drawEdgeFlags, cut ? corners : 0) &&
           reserveCounted(layer.linePositions, ends) && reserveCounted(layer.lineColours, ends);
}

void clearArrays(DxfLayer& layer) {
    layer.drawPositions.clear();
    layer.drawNormals.clear();
    layer.drawTexCoords.clear();
    layer.drawIndices.clear();
    layer.drawColours.clear();
    layer.drawEdgeFlags.clear();
    layer.linePositions.clear();
    layer.lineColours.clear();
    layer.segmentEnds = 0;
}

}  // namespace

// A model past its memory budget keeps no drawing arrays: it is refused.
void DxfModel::buildDrawingArrays() {
    for (DxfLayer& layer : layers) {
        clearArrays(layer);
        if (!reserveArrays(layer, ownColours)) {
            for (DxfLayer& each : layers) clearArrays(each);
            return;
        }
        for (const DxfFace& face : layer.faces) {
            if (ownColours)
                appendCutFace(layer, face);
            else
                appendFace(layer, face);
        }
        appendLines(layer);
    }
}

// The arrays are client state of this draw only: enabled here and disabled again.
void DxfModel::draw(int mode) const {
    const GLuint callerTexture = callerTextureOf(mode);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const DxfLayer& layer : layers) {
        if (layer.faceCount == 0 || layer.drawIndices.empty()) continue;
        if (ownColours) {
            drawOwnColourLayer(layer, mode, callerTexture);
            continue;
        }
        setTextureState(layer, mode);
        drawLayerArrays(layer);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (ownColours) drawOwnColourLines(layers, mode, callerTexture);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (mode != drawUntextured) glEnable(GL_TEXTURE_2D);
}
