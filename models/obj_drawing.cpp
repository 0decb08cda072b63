// Drawing an OBJ model from vertex arrays, one glDrawArrays per material and kind (triangles,
// lines, points), in the drawing modes of the 3DS model: a textured part takes its own texture
// (mode 1) or the caller's (mode 2) under white; an untextured part is drawn in its material's
// colour, or in white under the caller's texture in mode 2. The triangles carry edge flags, so
// that a wireframe drawing shows each face's outline and not the cuts through it. As with the
// 3DS model, nothing is restored afterwards but the client arrays, which are switched off
// again, and the line width, point size and lighting of the lines and points.
#include <GL/gl.h>

#include "models/drawing_mode.h"
#include "models/obj_model.h"

namespace {

void setPartState(const ObjPart& part, int mode) {
    bool textured = part.texture != 0;
    if (textured && mode != drawUntextured) {
        glEnable(GL_TEXTURE_2D);
        if (mode == drawOwnTextures || mode == drawOwnTexturesOverCallers)
            glBindTexture(GL_TEXTURE_2D, part.texture);
        glColor3ub(255, 255, 255);
        return;
    }
    if (mode != drawCallerTexture) glDisable(GL_TEXTURE_2D);
    bool coloured = part.hasMaterial && !textured && mode != drawCallerTexture;
    if (coloured)
        glColor3ub(part.colour[0], part.colour[1], part.colour[2]);
    else
        glColor3ub(255, 255, 255);
}

// A user's model: the texture, else the vertex colours, else the material's Kd, else grey;
// every part under the caller's image in mode 2. Returns whether the colour array is used.
bool setOwnPartState(const ObjPart& part, int mode, GLuint callerTexture) {
    bool diffuse = part.hasMaterial && part.hasDiffuse;
    ByteColour colour =
        diffuse ? ByteColour{part.colour[0], part.colour[1], part.colour[2]} : neutralGrey;
    bool white = setOwnColourState(part.texture, colour, mode, callerTexture);
    if (white || part.colours.empty()) return false;
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, part.colours.data());
    return true;
}

// The triangles: filled, by index over the corners they share; in outline from the arrays as
// they stand, with their edge flags where some edge is a cut. GL leaves the current edge flag
// undefined after a draw from an enabled edge flag array; it is set back to its start.
void drawTriangles(const ObjPart& part) {
    const bool outline = polygonsOutlined();
    if (!outline && !part.triangleIndices.empty()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.triangleIndices.size()),
                       GL_UNSIGNED_INT, part.triangleIndices.data());
        return;
    }
    const bool flags = !part.edgeFlags.empty() && outline;
    if (flags) {
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
        glEdgeFlagPointer(0, part.edgeFlags.data());
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(part.triangleCorners()));
    if (flags) {
        glDisableClientState(GL_EDGE_FLAG_ARRAY);
        glEdgeFlag(GL_TRUE);
    }
}

// Lines 2 pixels wide and points 5 across, which read at 800 x 600 beside the 1-pixel edges of
// a wireframe drawing. A line or a point has no surface to turn to the light: lit, it would
// show the ambient light alone, so both are drawn unlit, in the part's colours under the
// projected image, as the faces are.
void drawLinesAndPoints(const ObjPart& part) {
    constexpr GLfloat lineWidth = 2.0f;  // pixels
    constexpr GLfloat pointSize = 5.0f;  // pixels
    if (part.lineCorners == 0 && part.pointCorners == 0) return;
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    GLfloat width = 1.0f, size = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetFloatv(GL_POINT_SIZE, &size);
    if (lit) glDisable(GL_LIGHTING);
    const GLint lines = static_cast<GLint>(part.triangleCorners());
    glLineWidth(lineWidth);
    glDrawArrays(GL_LINES, lines, static_cast<GLsizei>(part.lineCorners));
    glPointSize(pointSize);
    glDrawArrays(GL_POINTS, lines + static_cast<GLint>(part.lineCorners),
                 static_cast<GLsizei>(part.pointCorners));
    glLineWidth(width);
    glPointSize(size);
    if (lit) glEnable(GL_LIGHTING);
}

}  // namespace

// GL leaves the current colour undefined after a draw from an enabled colour array; it is set
// back to the colour of the last corner drawn.
void ObjModel::draw(int mode) const {
    const GLuint callerTexture = callerTextureOf(mode);
    for (const ObjPart& part : parts) {
        bool colourArray = false;
        if (ownColours)
            colourArray = setOwnPartState(part, mode, callerTexture);
        else
            setPartState(part, mode);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(Vector3), part.positions.data());
        glNormalPointer(GL_FLOAT, sizeof(Vector3), part.normals.data());
        bool texCoords = part.texture != 0 && !part.texCoords.empty();
        if (texCoords) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vector2), part.texCoords.data());
        }
        drawTriangles(part);
        drawLinesAndPoints(part);
        if (texCoords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (colourArray) {
            glDisableClientState(GL_COLOR_ARRAY);
            const ByteColour& last = part.colours.back();
            glColor3ub(last[0], last[1], last[2]);
        }
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}
