// Shared by the frame benchmark and the picture dump: the whole scene built from the shipped
// data on an 800 x 600 offscreen context, the cases a frame is measured in (each displayed
// model, the help panel, a generated 100,000-face DXF model), and frames on a scripted clock.
// Older trees have their own copy of this file, which builds against their own scene, for
// before-and-after figures.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/big_sphere.h"
#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/settings.h"
#include "models/dxf_model.h"
#include "scene/displayed_model.h"
#include "scene/model_state.h"
#include "scene/scene.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"

inline constexpr int frameWidth = 800;
inline constexpr int frameHeight = 600;
inline constexpr int bigModelIndex = 100;  // a case number beyond the scene's own models

struct FrameCase {
    const char* name;
    int model;  // a model index of the scene, or bigModelIndex
    bool help;  // H held: the help panel over the frame
};

// "room alone" comes first: every other case is shown as a ratio to it.
inline const FrameCase frameCases[] = {
    {"room alone", noModel, false},
    {"ring", ringModel, false},
    {"sphere", sphereModel, false},
    {"teapot", teapotModel, false},
    {"6kriz", firstSolidModel, false},
    {"tetrahedron", firstSolidModel + 1, false},
    {"hexahedron", firstSolidModel + 2, false},
    {"octahedron", firstSolidModel + 3, false},
    {"icosahedron", firstSolidModel + 4, false},
    {"help panel", noModel, true},
    {"100k-face DXF", bigModelIndex, false},
};

// The scene as the window code builds it, on its own offscreen context, run from a working
// directory that holds data/. The big model takes the first solid's place in the model list
// while its case runs.
class FrameScene {
  public:
    FrameScene() {
        platform.makeOffscreenContext(frameWidth, frameHeight);
        settings = Settings{};
        inputState = InputState{};
        loadFailed = 0;
        // The fixed-function pipeline unless a case chooses the shaders, which are built all
        // the same; the pictures then stay those of older trees.
        lasting.shadersWanted = false;
        scene = std::make_unique<Scene>();
        if (loadFailed) return;
        std::filesystem::path file =
            std::filesystem::temp_directory_path() / "lumevra-frame-bench-100k.dxf";
        writeFileText(file.string(), bigSphereDxf());
        bigModel = std::make_unique<DxfModel>(file.string().c_str());
        bigShown = shownSolid(*bigModel);
        std::filesystem::remove(file);
        loaded = loadFailed == 0;
    }
    ~FrameScene() {
        leaveCase();
        scene.reset();
    }

    // The model turning as at start, the projector where the scene put it.
    void enterCase(const FrameCase& c, bool wireframe, bool english = true) {
        leaveCase();
        lasting.rotationSpeed = {0.0f, 45.0f, 0.0f};
        lasting.rotationAngle = {30.0f, 0.0f, 0.0f};
        settings.english = english;
        scene->wireframe = wireframe;
        lasting.modelIndex = c.model;
        if (c.model == bigModelIndex) {
            std::swap(scene->solids[0], bigModel);
            std::swap(scene->shippedModels[firstSolidModel], bigShown);
            lasting.modelIndex = firstSolidModel;
            swapped = true;
        }
        inputState = InputState{};
        if (c.help) inputState.keys['H'] = 1;
    }
    void leaveCase() {
        if (swapped) {
            std::swap(scene->solids[0], bigModel);
            std::swap(scene->shippedModels[firstSolidModel], bigShown);
        }
        swapped = false;
        inputState = InputState{};
    }

    // One frame of 10 ms on the scripted clock, finished: the renderer's threads are done.
    void frame() {
        platform.counterValue += platform.frequency / 100;
        scene->runFrame();
        glFinish();
    }

    std::vector<std::uint8_t> picture() const {
        std::vector<std::uint8_t> rgb(std::size_t(frameWidth) * frameHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return rgb;
    }

    TestPlatform platform;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<DxfModel> bigModel;
    bool loaded = false;

  private:
    std::unique_ptr<DisplayedModel> bigShown;  // while its case runs, in the first solid's place
    bool swapped = false;
};
