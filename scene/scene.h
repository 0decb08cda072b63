// The scene: owns everything the demonstration draws. Until the demonstration is built on it,
// it sets the GL state and clears the window to a plain colour each frame.
#pragma once

#include "scene/scene_record.h"

class Scene : public SceneRecord {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void runFrame();
};
