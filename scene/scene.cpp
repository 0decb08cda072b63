// A placeholder scene: the GL start-up state, then a plain clear and the frame-rate figures.
#include "scene/scene.h"

#include <GL/gl.h>

#include "app/gl_state.h"

Scene::Scene() { initGlState(*this); }

void Scene::runFrame() {
    glClearColor(0.10f, 0.12f, 0.20f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    updateFrameRate(*this);
}
