// Drawing a 3DS model from its own arrays: one triangle list per object, with the stored vertex
// normals, the file's texture coordinates and either the material's texture or its colour.
// Nothing is restored afterwards: texturing, the bound texture and the colour stay as the last
// object left them.
#include <GL/gl.h>

#include <algorithm>

#include "models/drawing_mode.h"
#include "models/model_3ds.h"
#include "models/own_colours.h"

namespace {

void setTextureAndColour(bool textured, int mode, GLuint texture) {
    if (textured && mode != drawUntextured) {
        glEnable(GL_TEXTURE_2D);
        glColor3ub(255, 255, 255);
        if (mode != drawCallerTexture) glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    // In mode 2 texturing stays as the caller set it: every object takes the caller's image.
    if (mode != drawCallerTexture) glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 255);
}

// The faces' vertex numbers are the index array as they are stored: three 32-bit numbers a
// face, one face after the other.
static_assert(sizeof(MeshFace) == 3 * sizeof(GLuint));

// One object's triangles from its own arrays, in face order. A coloured object gives every
// vertex the same colour, so it is set once before the draw. GL leaves the current normal and
// texture coordinate undefined after a draw from enabled arrays; the triangle list left them
// at the last vertex's, so they are set back to those.
void drawObject(const MeshObject& object, bool textured, const MaterialInfo* coloured) {
    if (object.faces.empty()) return;
    bool withTexCoords = textured && !object.texCoords.empty();
    if (coloured) glColor3ub(coloured->colour[0], coloured->colour[1], coloured->colour[2]);
    glVertexPointer(3, GL_FLOAT, 0, object.vertices.data());
    glNormalPointer(GL_FLOAT, 0, object.normals.data());
    if (withTexCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, object.texCoords.data());
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(object.faces.size() * 3), GL_UNSIGNED_INT,
                   object.faces.data());
    if (withTexCoords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    std::int32_t last = object.faces.back().indices[2];
    glNormal3fv(&object.normals[last].x);
    if (withTexCoords) glTexCoord2fv(&object.texCoords[last].u);
}

}  // namespace

// A user's model: an object whose texture loaded shows it, any other its material's colour, or
// grey when it names no material with a colour.
ByteColour Model3ds::ownColourOf(const MeshObject& object) const {
    const MaterialInfo* material = object.hasMaterial ? colourOf(object) : nullptr;
    return material && material->hasColour ? material->colour : neutralGrey;
}

// The vertex and normal arrays are client state of this draw only: enabled here and disabled
// again.
void Model3ds::draw(int mode) const {
    const GLuint callerTexture = callerTextureOf(mode);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const MeshObject& object : objects) {
        if (ownColours) {
            GLuint texture = object.textured == 1 ? textureOf(object) : 0;
            bool white = setOwnColourState(texture, ownColourOf(object), mode, callerTexture);
            drawObject(object, white, nullptr);
            continue;
        }
        bool textured = object.textured == 1;
        setTextureAndColour(textured, mode, textureOf(object));
        const MaterialInfo* coloured =
            textured || mode == drawCallerTexture ? nullptr : colourOf(object);
        drawObject(object, textured, coloured);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The texture of the object's material, or 0 (no texture) when the index lies outside the
// table: an object whose last material group matched nothing keeps textured at 1 with the
// index -1, and materials beyond the table have no entry.
GLuint Model3ds::textureOf(const MeshObject& object) const {
    if (object.materialIndex < 0 || object.materialIndex >= maxTextures) return 0;
    return textures[object.materialIndex];
}

// The material whose colour an untextured object takes, or none (white): index -1 matched no
// material, and a model without materials has none to give.
const MaterialInfo* Model3ds::colourOf(const MeshObject& object) const {
    if (object.materialIndex < 0 || object.materialIndex >= static_cast<int>(materials.size()))
        return nullptr;
    return &materials[object.materialIndex];
}
