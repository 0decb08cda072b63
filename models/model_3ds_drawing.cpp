// Drawing a 3DS model in immediate mode: one triangle list per object, with the stored vertex
// normals, the file's texture coordinates and either the material's texture or its colour.
// Nothing is restored afterwards: texturing, the bound texture and the colour stay as the last
// object left them.
#include <GL/gl.h>

#include "models/drawing_mode.h"
#include "models/model_3ds.h"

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

}  // namespace

void Model3ds::draw(int mode) const {
    for (const MeshObject& object : objects) {
        bool textured = object.textured == 1;
        setTextureAndColour(textured, mode, textureOf(object));
        const MaterialInfo* coloured =
            textured || mode == drawCallerTexture ? nullptr : colourOf(object);
        glBegin(GL_TRIANGLES);
        for (const MeshFace& face : object.faces) {
            for (std::int32_t k : face.indices) {
                glNormal3f(object.normals[k].x, object.normals[k].y, object.normals[k].z);
                if (textured && !object.texCoords.empty())
                    glTexCoord2f(object.texCoords[k].u, object.texCoords[k].v);
                if (coloured)
                    glColor3ub(coloured->colour[0], coloured->colour[1], coloured->colour[2]);
                glVertex3f(object.vertices[k].x, object.vertices[k].y, object.vertices[k].z);
            }
        }
        glEnd();
    }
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
