// The vertices of a procedural shape (the sphere, the ring) as vertex, normal and texture
// coordinate arrays, made once and then drawn from again and again.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "core/vector.h"

struct ShapeArrays {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> texCoords;

    void clear() {
        positions.clear();
        normals.clear();
        texCoords.clear();
    }
    void add(const Vector3& position, const Vector3& normal, float s, float t) {
        positions.push_back(position);
        normals.push_back(normal);
        texCoords.push_back({s, t});
    }

    // Enables the three arrays for the glDrawArrays calls that drawCalls makes, and disables
    // them again. GL leaves the current normal and texture coordinate undefined after a draw
    // from enabled arrays; vertices sent one by one left them at the last vertex's, so they
    // are set back to those.
    template <typename DrawCalls>
    void draw(DrawCalls drawCalls) const {
        if (positions.empty()) return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        drawCalls();
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glNormal3fv(&normals.back().x);
        glTexCoord2fv(&texCoords.back().u);
    }
};
