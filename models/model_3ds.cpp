// Construction of a 3DS model: reading, making the indices safe to draw, vertex normals and
// material textures; and its destruction.
#include "models/model_3ds.h"

#include <algorithm>

#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/closed_mesh.h"
#include "models/vertex_normals.h"

Model3ds::Model3ds(const char* path) {
    reader.importFile(*this, path);
    finishConstruction();
}

Model3ds::Model3ds(ByteSource3ds& source, const char* path) {
    reader.importFrom(*this, source, path);
    finishConstruction();
}

Model3ds::Model3ds(ByteSource3ds& source, const char* path, ModelTextureSearch& userTextures)
    : ownColours(true) {
    reader.importFrom(*this, source, path);
    finishConstruction(&userTextures);
}

// Frees every object's arrays, then both lists. The material textures are left to the GL
// context, which deletes them when it ends.
Model3ds::~Model3ds() {
    objects.clear();
    materials.clear();
}

void Model3ds::finishConstruction(ModelTextureSearch* userTextures) {
    dropFacesOutsideVertices();
    fillMissingTexCoords();
    computeVertexNormals();
    surface = surfaceShapeOf(drawnTriangles(*this));
    loadMaterialTextures(userTextures);
    // The projective pass relies on these, whatever the file held.
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
}

namespace {

bool usesOnlyVerticesOf(const MeshObject& object, const MeshFace& face) {
    return std::all_of(face.indices.begin(), face.indices.end(), [&](std::int32_t index) {
        return index >= 0 && index < object.vertexCount;
    });
}

}  // namespace

// A face naming a vertex the object does not have is dropped; the rest of the object is kept,
// so one damaged face does not cost the whole model.
void Model3ds::dropFacesOutsideVertices() {
    for (MeshObject& object : objects) {
        std::erase_if(object.faces,
                      [&](const MeshFace& face) { return !usesOnlyVerticesOf(object, face); });
        object.faceCount = static_cast<std::int32_t>(object.faces.size());
    }
}

// Drawing looks a texture coordinate up by vertex number; a mapping list shorter than the
// vertex list is filled up with (0, 0) so that every vertex has one.
void Model3ds::fillMissingTexCoords() {
    for (MeshObject& object : objects) {
        if (object.texCoords.empty() || object.texCoordCount >= object.vertexCount) continue;
        object.texCoords.resize(object.vertexCount);
        object.texCoordCount = object.vertexCount;
    }
}

// Each vertex normal is the normalised sum of the face vectors of the faces that use it: the
// area-weighted mean of the faces around it.
void Model3ds::computeVertexNormals() {
    for (MeshObject& object : objects)
        object.normals = areaWeightedVertexNormals(object.vertices, object.faces);
}

// Materials beyond the 100 entries of the table get no texture (none is loaded for them) and
// loadFailed stays as it is: the file is read, only those textures are missing; objects
// using them draw white in place of the texture. A user's model takes its textures from its
// own search, which tells what is missing; its objects then show their own colours.
void Model3ds::loadMaterialTextures(ModelTextureSearch* userTextures) {
    int served = std::min(materialCount, maxTextures);
    for (int i = 0; i < served; ++i) {
        if (materials[i].textureFile[0] == '\0') continue;
        if (userTextures)
            userTextures->load(materials[i].textureFile, &textures[i]);
        else if (loadModelTexture(materials[i].textureFile, &textures[i]) == 0)
            loadFailed = 1;
    }
}
