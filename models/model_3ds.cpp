// Construction of a 3DS model: reading, making the indices safe to draw, vertex normals and
// material textures; and its destruction.
#include "models/model_3ds.h"

#include <algorithm>

#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/chunks_3ds.h"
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

// Frees every object's arrays, then both lists. A shipped model's material textures are left
// to the GL context, which deletes them when it ends; a user's model, which the user may
// replace many times, deletes each of its textures once (materials naming one file share it).
Model3ds::~Model3ds() {
    if (ownColours) deleteTexturesOnce({textures.begin(), textures.end()});
    objects.clear();
    materials.clear();
}

void Model3ds::finishConstruction(ModelTextureSearch* userTextures) {
    dropFacesOutsideVertices();
    fillMissingTexCoords();
    if (userTextures) placeMaps();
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

namespace {

bool placesItsMap(const MapParameters& map) {
    return map.scale.u != 1 || map.scale.v != 1 || map.offset.u != 0 || map.offset.v != 0;
}

// The map's scale and offset applied to one coordinate as model viewers read them (assimp's
// reading, for one): the offset moves the texture, u against its sign and v with it, and the
// scale tiles it about the middle of the map, (0.5, 0.5).
Vector2 placed(const Vector2& at, const MapParameters& map) {
    return {(at.u - map.offset.u - 0.5f) * map.scale.u + 0.5f,
            (at.v + map.offset.v - 0.5f) * map.scale.v + 0.5f};
}

// How a map's tiling flags sample its texture: not tiled is held at its edge; mirrored is
// repeated in mirror image.
TextureWrap wrapOf(const MapParameters& map) {
    if (map.tiling & mapNoTile) return TextureWrap::edge;
    if (map.tiling & mapMirror) return TextureWrap::mirroredRepeat;
    return TextureWrap::repeat;
}

}  // namespace

// A user's model places each object's texture coordinates as its material's map says. Each
// object takes one material, so its coordinates are moved once.
void Model3ds::placeMaps() {
    for (MeshObject& object : objects) {
        if (object.materialIndex < 0 || object.materialIndex >= materialCount) continue;
        const MapParameters& map = materials[object.materialIndex].map;
        if (!placesItsMap(map)) continue;
        for (Vector2& at : object.texCoords) at = placed(at, map);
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
// own search, sampled as each map's tiling flags say, and tells what is missing, those beyond
// the table included; its objects then show their own colours.
void Model3ds::loadMaterialTextures(ModelTextureSearch* userTextures) {
    for (int i = 0; i < materialCount; ++i) {
        const MaterialInfo& material = materials[i];
        if (material.textureFile[0] == '\0') continue;
        if (i >= maxTextures) {
            if (userTextures)
                userTextures->tellUnused(
                    material.textureFile,
                    "not loaded: a 3DS model takes the textures of its first " +
                        std::to_string(maxTextures) + " materials only");
            continue;
        }
        if (userTextures)
            userTextures->load(material.textureFile, &textures[i], wrapOf(material.map));
        else if (loadModelTexture(material.textureFile, &textures[i]) == 0)
            loadFailed = 1;
    }
}
