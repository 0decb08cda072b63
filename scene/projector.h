// One projector of the scene: its pose (the light, the glass pane and the light-spot sprite
// taken from a camera view), its glass distance, its slides and the texture of the slide it
// casts, and its light's view, the texture the model's shadow is drawn into. The GL objects
// belong to the Scene, which makes and deletes them.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/vector.h"
#include "scene/slide_cycle.h"

struct Projector {
    Matrix4 projectorInverse = identityMatrix;  // inverse of the view captured at the update
    Matrix4 projectorView = identityMatrix;     // the light's own view, captured at the update
    float glassDistance = 0.0f;
    std::array<float, 4> lightPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    std::array<Vector3, 4> glassCorners{};
    std::array<Vector3, 4> spotCorners{};
    GLuint glassTexture = 0;       // the slide: projected and drawn on the pane
    SlideCycle slides;             // the slides ] and [ cast in turn, glassTexture the current one
    GLuint shadowTexture = 0;      // the image as the light sees it past the model, for the room
    int shadowSide = 0;            // texels a side of shadowTexture; 0 before it is made
    GLuint shadowFramebuffer = 0;  // draws into shadowTexture; 0 where the context has none
    // Whether shadowTexture holds this frame's light's view; set by its drawing.
    bool lightViewCurrent = false;
};

// At most this many projectors light the room at once.
inline constexpr int maxProjectors = 4;
