// The fixed GL set-up: the start-up state of every scene, the viewport for a client size, the
// perspective mode of the scene and the flat mode of the overlay, and the extension test.
#pragma once

struct SceneRecord;

void initGlState(SceneRecord& scene);
void resize(SceneRecord& scene, int width, int height);
void setPerspective(int width, int height);
void begin3d(SceneRecord& scene);
void begin2d(SceneRecord& scene);
// The list holds one extension name a line (spaces replaced by line feeds).
bool hasExtension(const char* list, const char* name);
