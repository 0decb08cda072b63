// Drawing a DxfModel: each layer's faces from arrays made once after reading, in one draw a
// layer, with the texture state the drawing mode asks for.
#include <GL/gl.h>

#include <algorithm>

#include "models/drawing_mode.h"
#include "models/dxf_model.h"

namespace {

// The whole texture is stretched over every face: corner 1 at (0, 0), corner 2 at (1, 0),
// corner 3 at (1, 1), corner 4 at (0, 1).
constexpr GLfloat texCorner1[2] = {0.0f, 0.0f};
constexpr GLfloat texCorner2[2] = {1.0f, 0.0f};
constexpr GLfloat texCorner3[2] = {1.0f, 1.0f};
constexpr GLfloat texCorner4[2] = {0.0f, 1.0f};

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

// Draws the layer's arrays as its faces' strips drew them. The strips set the current normal
// and texture coordinate to the last face's last corner; GL leaves both undefined after a
// draw from enabled arrays, so they are set back to that.
void drawLayerArrays(const DxfLayer& layer) {
    glVertexPointer(3, GL_FLOAT, 0, layer.drawPositions.data());
    glNormalPointer(GL_FLOAT, 0, layer.drawNormals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, layer.drawTexCoords.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(layer.drawIndices.size()), GL_UNSIGNED_INT,
                   layer.drawIndices.data());
    glNormal3fv(&layer.drawNormals.back().x);
    glTexCoord2fv(texCorner4);
}

// A user's model: a textured layer under white, any other in its faces' colours, and every
// layer in white under the caller's image in mode 2. GL leaves the current colour undefined after a
// draw from an enabled colour array; it is set back to the last corner's.
void drawOwnColourLayer(const DxfLayer& layer, int mode) {
    bool white = setOwnColourState(layer.flag ? layer.texture : 0, neutralGrey, mode);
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

}  // namespace

void DxfModel::buildDrawingArrays() {
    for (DxfLayer& layer : layers) {
        layer.drawPositions.clear();
        layer.drawNormals.clear();
        layer.drawTexCoords.clear();
        layer.drawIndices.clear();
        layer.drawColours.clear();
        layer.drawPositions.reserve(layer.faces.size() * 4);
        layer.drawNormals.reserve(layer.faces.size() * 4);
        layer.drawTexCoords.reserve(layer.faces.size() * 4);
        layer.drawIndices.reserve(layer.faces.size() * 6);
        for (const DxfFace& face : layer.faces) appendFace(layer, face);
    }
}

bool DxfModel::everyFaceTextured() const {
    return std::all_of(layers.begin(), layers.end(), [](const DxfLayer& layer) {
        return layer.faceCount == 0 || (layer.flag && layer.texture != 0);
    });
}

// The arrays are client state of this draw only: enabled here and disabled again.
void DxfModel::draw(int mode) const {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const DxfLayer& layer : layers) {
        if (layer.faceCount == 0 || layer.drawIndices.empty()) continue;
        if (ownColours) {
            drawOwnColourLayer(layer, mode);
            continue;
        }
        setTextureState(layer, mode);
        drawLayerArrays(layer);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (mode != drawUntextured) glEnable(GL_TEXTURE_2D);
}
