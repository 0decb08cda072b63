// The frame's plan when the shaders are chosen: every surface in one shader step for all the
// projectors, wireframe in its two parts, the user's model's colours multiplied after it, and
// the fixed-function plan where the shaders cannot draw the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/frame_plan.h"

namespace {

using Step = FrameStep;

// One projector, a shipped solid whose faces all have a texture, unlit, T on, the light's view
// with room, the camera outside the model; drawn with the shaders.
FrameState shaderFrame() {
    FrameState state;
    state.pipeline = Pipeline::shaders;
    state.onePassOffered = true;
    state.shadowOn = true;
    state.modelShown = true;
    state.modelColours = ModelColours::roomGrey;
    state.imageOverOwnTextures = true;
    state.surface = {true, false};
    state.cameraOutsideModel = true;
    state.projectors[0] = {false, true, true};
    return state;
}

TEST(ShaderFramePlan, EachStateGivesItsSteps) {
    struct Case {
        std::string name;
        void (*change)(FrameState&);
        Pipeline pipeline;
        std::vector<Step> steps;
        ModelOwnColours model;
    };
    const std::vector<Step> shaded = {Step::lightViews, Step::shadedSurfaces,
                                      Step::panesAndSprites};
    const std::vector<Case> cases = {
        {"usual: one shader step", [](FrameState&) {}, Pipeline::shaders, shaded,
         ModelOwnColours::ownTextures},
        {"four projectors: still one step",
         [](FrameState& s) {
             s.projectorCount = 4;
             for (ProjectorState& p : s.projectors) p = {true, true, true};
         },
         Pipeline::shaders, shaded, ModelOwnColours::ownTextures},
        {"lighting", [](FrameState& s) { s.lightingOn = true; }, Pipeline::shaders, shaded,
         ModelOwnColours::ownTextures},
        {"the first frame", [](FrameState& s) { s.litFromLoading = true; }, Pipeline::shaders,
         shaded, ModelOwnColours::ownTextures},
        {"no model", [](FrameState& s) { s.modelShown = false; }, Pipeline::shaders, shaded,
         ModelOwnColours::ownTextures},
        {"V adds the frustum's edges",
         [](FrameState& s) { s.frustumShown = true; },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedSurfaces, Step::panesAndSprites, Step::frustumEdges},
         ModelOwnColours::ownTextures},
        {"wireframe: the first image, then the rest added",
         [](FrameState& s) { s.wireframe = true; },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedFirstImage, Step::shadedRestAdded, Step::panesAndSprites},
         ModelOwnColours::ownTextures},
        {"the user's model: its colours multiplied after",
         [](FrameState& s) {
             s.modelColours = ModelColours::litByImages;
             s.imageOverOwnTextures = false;
         },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedSurfaces, Step::modelColoursMultiplied,
          Step::panesAndSprites},
         ModelOwnColours::viewLight},
        {"a solid with an untextured layer: the fixed-function plan",
         [](FrameState& s) { s.imageOverOwnTextures = false; },
         Pipeline::fixedFunction,
         {Step::lightViews, Step::ownColoursLayingDepth, Step::addedImages, Step::panesAndSprites},
         ModelOwnColours::ownTextures},
        {"the fixed-function pipeline chosen",
         [](FrameState& s) { s.pipeline = Pipeline::fixedFunction; },
         Pipeline::fixedFunction,
         {Step::lightViews, Step::ownColoursLayingDepth, Step::addedImages, Step::panesAndSprites},
         ModelOwnColours::ownTexturesAndFirstImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameState state = shaderFrame();
        c.change(state);
        const FramePlan plan = planFrame(state);
        EXPECT_EQ(plan.pipeline, c.pipeline);
        EXPECT_EQ(std::vector<Step>(plan.begin(), plan.end()), c.steps);
        EXPECT_EQ(plan.modelOwnColours, c.model);
    }
}

// What the shader step is told: the first frame lights the first image, L the model, and the
// projectors' shadows and culling are planned as in the fixed-function frame.
TEST(ShaderFramePlan, TheShaderStepIsToldTheLightsAndTheShadows) {
    FrameState state = shaderFrame();
    state.litFromLoading = true;
    state.lightingOn = true;
    state.projectorCount = 2;
    state.projectors[1] = {true, false, false};
    const FramePlan plan = planFrame(state);
    EXPECT_TRUE(plan.firstImageLit);
    EXPECT_TRUE(plan.modelLitByProjectors);
    EXPECT_EQ(plan.culling, FaceCulling::backFaces);
    EXPECT_EQ(plan.projectorCount, 2u);
    EXPECT_TRUE(plan.projectors[0].castsShadow);
    EXPECT_TRUE(plan.projectors[0].shadowCullsBackFaces);
    EXPECT_TRUE(plan.projectors[0].imageOnModel);
    EXPECT_FALSE(plan.projectors[1].castsShadow);  // no room for its light's view
    EXPECT_TRUE(plan.projectors[1].imageOnModel);
}

}  // namespace
